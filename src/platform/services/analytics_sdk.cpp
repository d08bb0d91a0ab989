/*
 * Passes analytics events to a single process-wide sink. The LogEvent overloads go through Send,
 * which calls the sink last given to SetSink or drops the event when there is none.
 * MakeAnalyticsFileSink builds a sink that appends events to a file, one JSON object per line; it
 * receives nothing until it is installed.
 */
#include "platform/services/analytics_sdk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/binding_json.h"
#include "platform/store/clock.h"
#include "platform/store/date_time.h"

namespace mech {
namespace {
// A function-local static is built on first use, so logging from another static's constructor
// still finds a valid, empty sink.
AnalyticsSdk::Sink& CurrentSink() {
  static AnalyticsSdk::Sink sink;
  return sink;
}
void Send(const std::string& name, const std::optional<AnalyticsParameter>& parameter) {
  // Without a receiver the event simply goes nowhere, as with a service that is not linked in.
  if (AnalyticsSdk::Sink& sink = CurrentSink()) sink(name, parameter);
}
}  // namespace

void AnalyticsSdk::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
bool AnalyticsSdk::hasSink() { return static_cast<bool>(CurrentSink()); }
void AnalyticsSdk::LogEvent(const std::string& name) { Send(name, std::nullopt); }
void AnalyticsSdk::LogEvent(const std::string& name, const std::string& parameter, int64_t value) {
  Send(name, AnalyticsParameter{parameter, value});
}
void AnalyticsSdk::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  Send(name, AnalyticsParameter{parameter, value});
}

AnalyticsSdk::Sink MakeAnalyticsFileSink(const std::string& path) {
  std::FILE* raw = std::fopen(path.c_str(), "a");
  if (!raw) throw AnalyticsError("cannot open the analytics file " + path + ": " + std::strerror(errno));
  // std::function must be copyable, so copies of the sink share one handle and the last to go
  // closes the file.
  std::shared_ptr<std::FILE> file(raw, [](std::FILE* f) { std::fclose(f); });
  return [file, path](const std::string& event, const std::optional<AnalyticsParameter>& parameter) {
    nlohmann::json line{{"event", event}, {"time", FormatIso(Clock::Now())}};
    if (parameter) {
      nlohmann::json value;
      // Keeps the held type: an integer 3 is written as 3 and a string as "3".
      std::visit([&value](const auto& v) { value = v; }, parameter->value);
      line["parameter"] = {{"name", parameter->name}, {"value", value}};
    }
    std::string text = line.dump() + "\n";
    // Flushing per event hands each line to the system before LogEvent returns, and a failure is
    // thrown to its caller.
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0)
      throw AnalyticsError("cannot write the analytics file " + path + ": " + std::strerror(errno));
  };
}

}  // namespace mech
