/*
 * Picks the route for opening a page; the failure callback holds a pointer to the application,
 * which must outlive it.
 */
#include "plateforme/ihm/navigateur.h"

#include "plateforme/ihm/forms.h"

bool openUrl(Application& app, const QString& url, const std::function<void()>& failed) {
  if (!app.hasService<Browser>()) return app.openUrl(url);
  app.openedUrls << url;
  Application* a = &app;
  return app.service<Browser>().open(url, [a, failed] {
    if (failed) a->action(QStringLiteral("openUrl"), failed);
  });
}
