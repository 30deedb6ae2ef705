// The Main tree's host in the program: an item's command counts as built
// when a document window's targets, bound as the program binds them (over
// a document of the host's own that is never shown), or the route of the
// moment answer it; the items run their commands along the route of the
// moment, as the menu items do.
#pragma once

#include <functional>
#include <memory>

#include "app/core/workspace.h"

namespace vorplex {

class RouteMainViewHost : public MainViewHost {
 public:
  explicit RouteMainViewHost(std::function<CommandRoute()> route);
  ~RouteMainViewHost() override;
  bool HasHandler(int id) const override;
  void RunCommand(int id) override;

 private:
  struct Probe;
  std::unique_ptr<Probe> m_pProbe;
  std::function<CommandRoute()> m_route;
};

}  // namespace vorplex
