#pragma once
// Fixed hostile JSON texts every JSON decoder gets besides its mutants: the
// shapes random mutation reaches only by luck.
#include <string>
#include <vector>

namespace ws::fuzz {

inline std::vector<std::string> HostileJson() {
  std::vector<std::string> cases = {
      "", " ", "null", "[]", "\"text\"", "0", "{", "{\"a\":", "{} {}", "{}garbage", "\xEF\xBB\xBF{}",
      "{\"a\":1,\"a\":2}", "{\"\\u0000\":1}", "{\"a\":\"\\ud800\"}", "{\"a\":\"\xC0\xAF\"}", "{\"a\":1e400}",
      "{\"a\":-1e400}", "{\"a\":18446744073709551616}", "{\"a\":NaN}", "{\"a\":Infinity}",
  };
  const std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
  cases.push_back(deepArrays);
  cases.push_back("{\"a\":" + deepArrays + "}");
  // A key after a deep value: the library copied the value recursively when it grew the object.
  cases.push_back("{\"money\":1,\"startCount\":" + deepArrays + ",\"rated\":true}");
  std::string deepObjects;
  for (int i = 0; i < 100000; ++i) deepObjects += "{\"a\":";
  cases.push_back(deepObjects + "1" + std::string(100000, '}'));
  cases.push_back("{\"" + std::string(1 << 20, 'k') + "\":\"" + std::string(1 << 20, 'v') + "\"}");
  return cases;
}

}  // namespace ws::fuzz
