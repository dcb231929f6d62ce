#ifndef MOUNDRY_HOST_HOSTSERVICES_H
#define MOUNDRY_HOST_HOSTSERVICES_H

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

// The pieces one part of the program keeps and many features use (the undo
// history, the keyframes and their player, the site's file, the machines'
// shapes), found by their type. The window offers each once before it
// attaches the features, or one is made when first asked for; a feature asks
// for what it uses when it is attached, so no feature is handed another and
// this folder names none of them.
class HostServices {
public:
    // Offers `service` to every feature attached from now on; it must outlive
    // them. A second offer of one type is a fault of the program.
    template <class Service>
    void offer(Service& service) {
        if (!offered.emplace(std::type_index(typeid(Service)), &service).second)
            throw std::logic_error(std::string("offered twice: ") + typeid(Service).name());
    }

    // The service of this type; one never offered is a fault of the program
    // (a feature attached to a host that lacks what it needs).
    template <class Service>
    Service& get() const {
        const auto found = offered.find(std::type_index(typeid(Service)));
        if (found == offered.end())
            throw std::logic_error(std::string("not offered: ") + typeid(Service).name());
        return *static_cast<Service*>(found->second);
    }

    // The one service of this type that the features share and the host
    // keeps, made (default-constructed) the first time a feature asks: for
    // what only a feature in use needs, so that with none in use nothing is
    // made.
    template <class Service>
    Service& shared() {
        const auto found = offered.find(std::type_index(typeid(Service)));
        if (found != offered.end()) return *static_cast<Service*>(found->second);
        auto service = std::make_shared<Service>();
        made.push_back(service);
        offer(*service);
        return *service;
    }

private:
    std::map<std::type_index, void*> offered;
    std::vector<std::shared_ptr<void>> made;  // what shared() made, kept by the host
};

#endif
