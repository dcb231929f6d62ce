// Closing the site window over its file: a question only for a changed site
// that came from a file, or was saved.

#include "site/SiteDocument.h"
#include "site/SiteFile.h"
#include "support/SiteFileFixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(SiteFileTest, ClosingAsksOnlyForAChangedSiteFromAFile) {
    // Never saved: closes at once, as the window always has.
    window.show();
    siteFile().closeRequested();
    EXPECT_FALSE(window.shown());
    EXPECT_EQ(questions, 0);

    const fs::path file = folder / "site.json";
    siteFile().saveTo(file);
    window.show();
    siteFile().closeRequested();  // unchanged since saved
    EXPECT_FALSE(window.shown());
    EXPECT_EQ(questions, 0);

    struct Case {
        SiteDocument::CloseChoice answer;
        bool closes;
        bool savedRock;
    };
    for (const Case& c :
         {Case{SiteDocument::Cancel, false, false}, Case{SiteDocument::Discard, true, false},
          Case{SiteDocument::Save, true, true}}) {
        siteFile().saveTo(file);
        window.site.rocks().emplace_back(4, 5, 6);  // a change
        window.show();
        answer = c.answer;
        window.do_callback();  // the title bar's close, or Escape
        EXPECT_EQ(!window.shown(), c.closes) << c.answer;
        EXPECT_EQ(loadSiteFile(file, startSite()).rocks.size() == window.site.rocks().size(),
                  c.savedRock);
        window.site.rocks().clear();
    }
    EXPECT_EQ(questions, 3);
    window.hide();
}

}  // namespace
