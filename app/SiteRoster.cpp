#include "app/SiteRoster.h"

#include "app/MoundryWindow.h"

void addSiteMachines(MoundryWindow*) {}
