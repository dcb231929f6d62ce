#ifndef MOUNDRY_APP_SITETITLE_H
#define MOUNDRY_APP_SITETITLE_H

#include <string>

class Fl_Window;
class SiteDocument;
class SiteHost;

// The main window's title, which says which file the site belongs to and
// whether it changed since: "Moundry" while there is no file, "*Moundry"
// once the site differs from the one the window started with;
// "quarry.moundry.json — Moundry" for a site from a file or saved to one;
// "*quarry.moundry.json — Moundry" once it has changed since. A title given
// on the command line (-title) stays as given.
class SiteTitle {
public:
    // How long after a change the title looks again, so that a drag's many
    // changes compare the site with its file once, not at every step.
    static constexpr double ChangeDelay = 0.2;

    ~SiteTitle();

    // The title for a site belonging to `fileName` (empty: none).
    static std::string of(const std::string& fileName, bool changed);

    // Follows the host's SiteDocument and the site's changes in the main
    // window's title.
    void attach(SiteHost& host);
    // The title was given on the command line: it stays.
    void keepGiven() { given = true; }
    // Sets the title for the site as it is now.
    void update();

private:
    static void updateLater(void* title);

    Fl_Window* window = nullptr;
    const SiteDocument* document = nullptr;
    bool given = false;
    bool pending = false;
};

#endif
