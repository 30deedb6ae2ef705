/*
 * Answers whether a command id has a handler by asking a private set of command targets first and
 * the current route second, while running a command uses the current route alone.
 */
#include "app/core/mainviewhost.h"

#include "app/core/dialogwiring.h"
#include "app/core/documentcommands.h"
#include "app/core/framecommands.h"
#include "document/orvanedoc.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace vorplex {

// Member order matters: the command targets and the view are built on doc, so it must be
// constructed before them and destroyed after them.
struct RouteMainViewHost::Probe {
  COrvaneDoc doc;
  DocumentCommands docCommands{doc};
  ChildFrameCommands child{[] {}};
  HeadlessViewWindow window;
  COrvaneView view{&doc, &window};
  Probe() {
    RegisterViewDialogCommands(view);
    RegisterDocumentDialogCommands(docCommands, view, doc);
  }
};

RouteMainViewHost::RouteMainViewHost(std::function<CommandRoute()> route)
    : m_pProbe(std::make_unique<Probe>()), m_route(std::move(route)) {}

// Defined here because unique_ptr needs the complete Probe to delete it.
RouteMainViewHost::~RouteMainViewHost() = default;

bool RouteMainViewHost::HasHandler(int id) const {
  const CommandRoute probe{&m_pProbe->view, &m_pProbe->docCommands, &m_pProbe->child};
  return probe.FindHandler(id) != nullptr || (m_route && m_route().FindHandler(id) != nullptr);
}

void RouteMainViewHost::RunCommand(int id) {
  if (!m_route) return;
  const CommandRoute route = m_route();
  if (route.Query(id).m_bEnabled) route.Execute(id);
}

}  // namespace vorplex
