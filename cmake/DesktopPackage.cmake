# What `cmake --install` puts where a Debian desktop expects it, and the
# Debian package CPack builds from the same install (`cpack -G DEB`).

include(GNUInstallDirs)
install(TARGETS moundry RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry, which opens site files, and its icon (rendered from the
# program's scene by docs/make-icon.sh).
install(FILES data/moundry.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The site files' type, known by the name *.moundry.json and by the format
# member at the start, and the thumbnailer that draws them with the program.
install(FILES data/moundry.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/moundry.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
# The manual page and the AppStream metadata with the project's version (and
# release date) written in, in the build folder, which the install and
# scripts/desktop-check.sh take.
set(DOC_BUILD ${PROJECT_BINARY_DIR}/doc)
set(METAINFO org.example.moundry.Moundry.metainfo.xml)
configure_file(data/moundry.1 ${DOC_BUILD}/moundry.1 @ONLY)
configure_file(data/${METAINFO} ${DOC_BUILD}/${METAINFO} @ONLY)
# Software centres read the AppStream metadata.
install(FILES ${DOC_BUILD}/${METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian keeps them (-n:
# no name or time in the header, so the bytes depend on the text alone).
foreach(text ${DOC_BUILD}/moundry.1 ${PROJECT_SOURCE_DIR}/data/changelog)
  get_filename_component(name ${text} NAME)
  add_custom_command(OUTPUT ${DOC_BUILD}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOC_BUILD}
    COMMAND gzip -9nc ${text} > ${DOC_BUILD}/${name}.gz
    DEPENDS ${text} VERBATIM)
endforeach()
add_custom_target(moundry_docs ALL DEPENDS ${DOC_BUILD}/moundry.1.gz ${DOC_BUILD}/changelog.gz)
install(FILES ${DOC_BUILD}/moundry.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence in Debian's copyright form, with the libraries' licences, the
# changelog, the example sites and the user guide, under the package's own
# name.
set(PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/moundry)
install(FILES data/copyright ${DOC_BUILD}/changelog.gz DESTINATION ${PACKAGE_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${PACKAGE_DOCDIR}/examples FILES_MATCHING
  PATTERN "*.moundry.json")
# The user guide with its pictures and the site files' form, which the help
# (F1) names.
install(FILES docs/user-guide.md docs/site-format.md DESTINATION ${PACKAGE_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${PACKAGE_DOCDIR} FILES_MATCHING
  PATTERN "*.png" PATTERN "*.webp")

# The Debian package: its library dependencies are read from the program
# (dpkg-shlibdeps); what it only loads at run time is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME moundry)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT
  "Moundry maintainers <maintainers@users.noreply.c-seed-cde15740.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pose earth-moving machines on a 3D work site")
set(CPACK_PACKAGE_DESCRIPTION
  "Moundry shows a work site in 3D with a crawler bulldozer, a crawler\n\
excavator, a six-wheel dump truck and a ten-wheel truck crane. Pick a\n\
machine, move it and its joints with sliders, watch from a free camera,\n\
a chase view or the driver's seat, drop rocks at the machine's tool and\n\
keyframe the machines' poses. Site files get their own type, and the file\n\
manager shows thumbnails of them drawn by the program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Mesa's GL drivers are loaded through libglvnd at run time, and EGL (libegl1,
# for pictures drawn offscreen) when first used, which no library dependency
# names; a font draws the labels.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libglx-mesa0, libegl1, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, shared-mime-info")
include(CPack)
