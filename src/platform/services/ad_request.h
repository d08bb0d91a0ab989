#pragma once
// An advert request: what the app tells the network about the advert it wants. The only thing a
// request carries here is a set of text extras (the non-personalised flag among them).
#include <map>
#include <string>

namespace mech {

struct AdRequest {
  std::map<std::string, std::string> extras;

  bool HasExtra(const std::string& key) const { return extras.count(key) != 0; }
  std::string Extra(const std::string& key) const {
    auto it = extras.find(key);
    return it == extras.end() ? std::string() : it->second;
  }
  // "npa=1" style, keys in order; empty without extras.
  std::string DescribeExtras() const;

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddExtra(const std::string& key, const std::string& value) {
    request_.extras[key] = value;
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace mech
