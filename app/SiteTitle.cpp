#include "app/SiteTitle.h"

#include "app/MoundryWindow.h"

#include "host/SiteHost.h"
#include "site/SiteDocument.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstring>

SiteTitle::~SiteTitle() {
    // The timeout holds a bare pointer to this object, so it must not outlive it.
    Fl::remove_timeout(updateLater, this);
}

std::string SiteTitle::of(const std::string& fileName, bool changed) {
    if (fileName.empty()) return changed ? "*Moundry" : "Moundry";
    const std::string name = fileName.substr(fileName.rfind('/') + 1);
    return (changed ? "*" : "") + name + " \u2014 Moundry";
}

void SiteTitle::attach(SiteHost& host) {
    window = &host.services.get<MoundryWindow>();
    SiteDocument& siteDocument = host.services.get<SiteDocument>();
    document = &siteDocument;
    host.site.replaced.connect([this] { update(); });
    siteDocument.wasSaved.connect([this] { update(); });
    host.site.whenEdited([this] {
        if (pending) return;
        pending = true;
        Fl::add_timeout(ChangeDelay, updateLater, this);
    });
    // Offered to the host, where whatever needs this feature finds it by type.
    host.services.offer(*this);
}

void SiteTitle::updateLater(void* title) {
    static_cast<SiteTitle*>(title)->update();
}

void SiteTitle::update() {
    Fl::remove_timeout(updateLater, this);
    pending = false;
    if (given) return;
    const std::string& file = document->fileName();
    // A site never saved has changed once it differs from the start site.
    const std::string title = of(file, document->hasUnsavedWork());
    // A window never given a file keeps the label it was made with.
    if (window->label() && title == window->label()) return;
    window->copy_label(title.c_str());
}
