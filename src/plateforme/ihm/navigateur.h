#pragma once
// The user's browser as the screen offers it (a service of the application): the opener it starts
// may say only when it ends that no browser took the page.
#include <QString>
#include <functional>

class Application;

class Browser {
 public:
  virtual ~Browser() = default;
  // False when nothing could be started; otherwise `failed` runs if the opener started ends in failure.
  virtual bool open(const QString& url, const std::function<void()>& failed) = 0;
};

// Opens `url` through the application's Browser when it has one, else as Application::openUrl does
// (recorded in openedUrls either way): false when nothing could be started; `failed` runs later, as a
// user action of its own, when the opener started has failed.
bool openUrl(Application& app, const QString& url, const std::function<void()>& failed);
