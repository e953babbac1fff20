#pragma once
// JSON text for talvir-cli's output: one object per line, every value a string. Quotes, backslashes and
// control characters are escaped; other UTF-8 passes through unchanged.
//
//   JsonObject o;  o.add("1", "9");  o.add("6", "Ва\"ся\t");
//   o.text() == R"({"1":"9","6":"Ва\"ся\t"})"
#include <string>
#include <string_view>

namespace talvir::cli {

// `text` as a quoted JSON string.
std::string jsonString(std::string_view text);

class JsonObject
{
  public:
    void add(std::string_view key, std::string_view value);
    std::string text() const { return m_body + "}"; }

  private:
    std::string m_body = "{";
};

} // namespace talvir::cli
