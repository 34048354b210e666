#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qv::server {

enum class Method { Get, Put, Patch, Post, Delete, Other };

// One HTTP request as the services see it: the path is still percent-encoded, the query is
// decoded into names and values.
struct Request {
  Method method = Method::Other;
  std::string methodName;
  std::string target;  // path and query as received
  std::string path;    // without the query, still encoded
  std::map<std::string, std::string> query;
  std::string body;
  std::string contentType;
  std::string accept;
  std::string authorization;
  std::string remoteAddress;

  const std::string* queryValue(std::string_view name) const {
    const auto it = query.find(std::string(name));
    return it == query.end() ? nullptr : &it->second;
  }
  bool wantsEventStream() const { return accept.find("text/event-stream") != std::string::npos; }
};

}  // namespace qv::server
