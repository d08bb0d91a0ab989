// The desktop path of the notification service through a real D-Bus session bus of the test's
// own: first with nobody serving notifications, then with a small notification daemon that
// records what it was asked to show.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/core/runtime.h"
#include "platform/services/local_notifications.h"
#include "platform/store/clock.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {

namespace fs = std::filesystem;

// A private session bus with no service files, so nothing is ever started on demand.
class PrivateBus {
 public:
  // Starts dbus-daemon as a child process and learns its address through a pipe. The read blocks
  // until the daemon has printed the address, so on success the bus is already listening. Returns
  // false if the pipe, the fork or the exec fails, or if the daemon exits without printing.
  bool Start(const fs::path& dir) {
    fs::create_directories(dir);
    fs::path config = dir / "bus.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it. The rule allowing any name to be owned lets the fake daemon below claim the
    // notification name.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir="
                          << dir.string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    int fds[2];
    if (pipe(fds) != 0) return false;
    // If fork fails, pid_ is -1: the parent path below then reads end of file and returns false,
    // and the destructor has nothing to kill.
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);  // its start-up notes
      std::string conf = "--config-file=" + config.string();
      std::string print = "--print-address=" + std::to_string(fds[1]);
      // --nofork keeps the daemon in the process pid_ names, so the destructor's signal reaches
      // it. The pipe's write end stays open across exec and is passed by number.
      execlp("dbus-daemon", "dbus-daemon", conf.c_str(), "--nofork", print.c_str(), nullptr);
      // Reached when exec fails. _exit skips the exit handlers and stdio buffers copied from the
      // test process; ending the child closes its end of the pipe, which ends the parent's read.
      _exit(127);
    }
    // Has to happen before the read: with its own write end open, the parent would never see end
    // of file if the child died.
    close(fds[1]);
    char buf[512];
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0) return false;
    // Assigned by length, since read adds no terminator. The loop after it strips the line end the
    // daemon prints.
    address_.assign(buf, static_cast<size_t>(n));
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    return !address_.empty();
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Reaps the child, so that no zombie process is left behind.
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// Serves org.freedesktop.Notifications on its own connection and thread.
class FakeNotificationDaemon {
 public:
  // An urgency of -1 means the call carried no urgency hint.
  struct Shown {
    std::string app, summary, body;
    int urgency = -1;
  };
  // Waits until Run has either claimed the bus name or failed, so a caller that gets true can send
  // at once. The predicate covers a thread that finishes before the wait begins.
  bool Start(const std::string& address) {
    thread_ = std::thread([this, address] { Run(address); });
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return state_ != 0; });
    return state_ == 1;
  }
  // stop_ is set before the wakeup, so the loop in Run, which may be blocked in an iteration, sees
  // it when it returns. Joining then keeps the members alive until the thread has ended.
  ~FakeNotificationDaemon() {
    stop_ = true;
    if (ctx_) g_main_context_wakeup(ctx_);
    if (thread_.joinable()) thread_.join();
  }
  // Returns a copy under the lock, because OnCall appends from the daemon's thread.
  std::vector<Shown> shown() {
    std::lock_guard lock(m_);
    return shown_;
  }

 private:
  // The Notify arguments here and the format string in OnCall describe the same tuple and must
  // change together.
  static constexpr const char* kXml =
      "<node><interface name='org.freedesktop.Notifications'>"
      "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
      "<arg type='u' direction='out'/></method>"
      "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
      "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
      "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
      "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
      "</interface></node>";

  // Runs on the daemon's thread. Each branch has to answer the invocation, or the caller would
  // wait until its call times out.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
                     GDBusMethodInvocation* call, gpointer self) {
    auto* d = static_cast<FakeNotificationDaemon*>(self);
    std::string m = method;
    if (m == "Notify") {
      const gchar *app, *icon, *summary, *body;
      guint32 replaces;
      gint32 timeout;
      GVariant* actions;
      GVariant* hints;
      // "&s" lends strings that belong to params, while "@" hands out new references; hence
      // actions and hints are released below and the strings are copied into Shown.
      g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                    &timeout);
      Shown s{app, summary, body, -1};
      guchar urgency;
      if (g_variant_lookup(hints, "urgency", "y", &urgency)) s.urgency = urgency;
      g_variant_unref(actions);
      g_variant_unref(hints);
      {
        // Recorded before the reply is sent, so once the sender's Notify call has returned,
        // shown() already holds the entry.
        std::lock_guard lock(d->m_);
        d->shown_.push_back(s);
      }
      g_dbus_method_invocation_return_value(call, g_variant_new("(u)", 1u));
    } else if (m == "GetServerInformation") {
      g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "fake", "mechshift-tests", "1", "1.2"));
    } else if (m == "GetCapabilities") {
      const gchar* caps[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
    } else {
      g_dbus_method_invocation_return_value(call, nullptr);
    }
  }

  // The body of the daemon's thread: connect, register the object, claim the name, publish the
  // outcome, then serve calls until stopped. The cleanup at the end is also reached after a
  // failure, so it tests each pointer.
  void Run(const std::string& address) {
    ctx_ = g_main_context_new();
    // Must precede the registration: GDBus delivers an object's method calls to the context that
    // was the thread's default at that time.
    g_main_context_push_thread_default(ctx_);
    int state = 2;
    GDBusConnection* conn = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kXml, nullptr);
    static const GDBusInterfaceVTable vtable = {&OnCall, nullptr, nullptr, {}};
    if (conn && info &&
        g_dbus_connection_register_object(conn, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, this,
                                          nullptr, nullptr) > 0) {
      // The name is requested after the object is registered, so a client that finds the name also
      // finds the object behind it.
      GVariant* r =
          g_dbus_connection_call_sync(conn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                      nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (r) {
        state = 1;
        g_variant_unref(r);
      }
    }
    {
      // ctx_ was set earlier on this thread; publishing state_ under the mutex makes it visible to
      // the thread that returns from Start.
      std::lock_guard lock(m_);
      state_ = state;
    }
    cv_.notify_all();
    while (state == 1 && !stop_) g_main_context_iteration(ctx_, TRUE);
    if (info) g_dbus_node_info_unref(info);
    if (conn) {
      g_dbus_connection_close_sync(conn, nullptr, nullptr);
      g_object_unref(conn);
    }
    g_main_context_pop_thread_default(ctx_);
  }

  std::thread thread_;
  GMainContext* ctx_ = nullptr;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::condition_variable cv_;
  int state_ = 0;  // 1 serving, 2 failed
  std::vector<Shown> shown_;
};

// The shell's exit status is 0 when the program is found on the path; otherwise the test is
// skipped rather than failed.
bool HaveDbusDaemon() { return std::system("command -v dbus-daemon >/dev/null 2>&1") == 0; }

TEST(DesktopNotifier, DeliveryGoesThroughLibnotifyWhenASessionBusIsThere) {
  if (!HaveDbusDaemon()) GTEST_SKIP() << "dbus-daemon is not installed (scripts/deps.txt lists it)";
  Log::SetEcho(false);
  Log::Clear();
  Prefs::UseMemory();
  Clock::SetNow(*ParseIso("2026-12-24T18:00:00"));
  fs::path dir = fs::temp_directory_path() / ("mech-bus-" + std::to_string(getpid()));
  PrivateBus bus;
  // The bus directory carries the process id, so test processes running at the same time do not
  // share one.
  ASSERT_TRUE(bus.Start(dir)) << "the test's own session bus did not start";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);

  NotificationParams p;
  p.id = 1234;
  p.title = "Mechshift";
  p.message = "Your daily bonus is ready";
  p.importance = NotificationImportance::Max;

  // A bus with nobody serving notifications: libnotify answers the failure, nothing throws.
  DeliveryResult none = ShowOnDesktop(p);
  // The bus has no service files, so it cannot start a notification daemon on demand, and the
  // request has to come back with a reason.
  EXPECT_FALSE(none.shownOnDesktop);
  EXPECT_FALSE(none.reason.empty());

  // Declared after the bus and therefore destroyed before it: the daemon closes its connection
  // while the bus still runs.
  FakeNotificationDaemon daemon;
  ASSERT_TRUE(daemon.Start(bus.address()));
  // No presenter is set, so DeliverDue takes the real desktop path. The parameters name no delay;
  // the default must leave the note due at once.
  LocalNotifications::Schedule(p);
  auto delivered = LocalNotifications::DeliverDue();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(Log::Contains("Notification: delivered on the desktop (id 1234): Mechshift: Your daily bonus is ready"))
      << (Log::All().empty() ? std::string() : Log::All().back().text);
  auto shown = daemon.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].app, "Mechshift");
  EXPECT_EQ(shown[0].summary, "Mechshift");
  EXPECT_EQ(shown[0].body, "Your daily bonus is ready");
  EXPECT_EQ(shown[0].urgency, 2) << "the highest importance is a critical notification";

  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  Clock::UseSystem();
  Prefs::Close();
  Log::SetEcho(true);
  // With an error code, a failed removal does not throw; the bus is still running at this point.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace mech
