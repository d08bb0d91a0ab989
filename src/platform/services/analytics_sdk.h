#pragma once
// The analytics service the game reports to: one event by name, with no parameter or with one
// named parameter of integer or text value. No outside service is linked into this build; what
// receives the events is a sink installed at start-up (the local file sink of --analytics, a test
// recorder) or nothing at all. A sink reports a failure by throwing AnalyticsError.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace mech {

struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, std::string> value;
};

struct AnalyticsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AnalyticsSdk {
 public:
  using Sink = std::function<void(const std::string& event, const std::optional<AnalyticsParameter>& parameter)>;
  static void SetSink(Sink sink);
  static bool hasSink();
  // Hands the event to the sink, if any; throws AnalyticsError when the sink fails.
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& parameter, int64_t value);
  static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
};

// Appends each event as one JSON line ({"event", "parameter"?, "time"}) to a file, flushed at
// once so that a crash loses nothing already reported. Throws AnalyticsError naming the file when
// it cannot be opened or written.
AnalyticsSdk::Sink MakeAnalyticsFileSink(const std::string& path);

}  // namespace mech
