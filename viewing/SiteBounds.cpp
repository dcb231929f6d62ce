#include "viewing/SiteBounds.h"

#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "render/DrawnBounds.h"
#include "scene/SceneWalk.h"

namespace {

// Visits the scene as the view draws it, but for the rocks: their cubes
// are boxed from their places, which is far quicker than drawing them.
class BoundsVisitor : public SceneVisitor {
public:
    void rock(const Rock& rock, std::size_t) override {
        rocks.add(rock.x - RockHalf, rock.y - RockHalf, rock.z - RockHalf);
        rocks.add(rock.x + RockHalf, rock.y + RockHalf, rock.z + RockHalf);
    }
    // A rock's cube is 2 across.
    static constexpr float RockHalf = 1;
    SceneBox rocks;
};

}  // namespace

SceneBox machineBox(SiteHost& host, Machine& machine) {
    host.makeViewCurrent();
    return drawnBounds([&] { machine.draw(); });
}

SceneBox siteBox(SiteHost& host) {
    host.makeViewCurrent();
    BoundsVisitor visitor;
    SceneBox box = drawnBounds([&] { host.walkScene(visitor); });
    box.add(visitor.rocks);
    return box;
}
