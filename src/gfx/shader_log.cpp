/*
 * Rewrites a driver's shader info log line by line. locate_info_log splits the log on newlines,
 * and append_line tries the Mesa, NVIDIA and severity-first parsers in turn. Each parser walks the
 * line with read_number and read_literal, filling a Place with views into it. A line that matches
 * no form, or that names a source string other than zero, is copied as it stands. A matched line
 * is rebuilt from its Place with the file name in front.
 */
#include "gfx/shader_log.h"

namespace {

// Reads a run of digits at `*at`; false (and `*at` unchanged) when there is none.
bool read_number(std::string_view text, size_t* at, std::string_view* digits) {
  size_t end = *at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == *at) return false;
  *digits = text.substr(*at, end - *at);
  *at = end;
  return true;
}

bool read_literal(std::string_view text, size_t* at, std::string_view literal) {
  if (text.substr(*at, literal.size()) != literal) return false;
  *at += literal.size();
  return true;
}

// The place a message line names, split from the message.
struct Place {
  std::string_view line;
  std::string_view column;    // empty where the driver gives none
  std::string_view severity;  // "ERROR" / "WARNING" where it comes before the place
  std::string_view message;
};

bool is_source_zero(std::string_view digits) {
  return digits.find_first_not_of('0') == std::string_view::npos;
}

// "S:L(C): message"
bool parse_mesa(std::string_view text, Place* place) {
  size_t at = 0;
  std::string_view source;
  if (!read_number(text, &at, &source) || !read_literal(text, &at, ":")) return false;
  if (!read_number(text, &at, &place->line) || !read_literal(text, &at, "(")) return false;
  if (!read_number(text, &at, &place->column) || !read_literal(text, &at, "): ")) return false;
  place->message = text.substr(at);
  // The source is judged only after the whole form has parsed, so a line such as "1:12(5): x"
  // fails here and the caller moves on to the next form.
  return is_source_zero(source);
}

// "S(L) : message"
bool parse_nvidia(std::string_view text, Place* place) {
  size_t at = 0;
  std::string_view source;
  if (!read_number(text, &at, &source) || !read_literal(text, &at, "(")) return false;
  if (!read_number(text, &at, &place->line) || !read_literal(text, &at, ")")) return false;
  // The space is optional, so both "0(12) : error" and "0(12): error" match.
  read_literal(text, &at, " ");
  if (!read_literal(text, &at, ": ")) return false;
  place->message = text.substr(at);
  return is_source_zero(source);
}

// "ERROR: S:L: message" (or WARNING)
bool parse_severity_first(std::string_view text, Place* place) {
  size_t at = 0;
  for (std::string_view word : {std::string_view("ERROR"), std::string_view("WARNING")}) {
    if (read_literal(text, &at, word)) {
      place->severity = word;
      break;
    }
  }
  if (place->severity.empty() || !read_literal(text, &at, ": ")) return false;
  std::string_view source;
  if (!read_number(text, &at, &source) || !read_literal(text, &at, ":")) return false;
  if (!read_number(text, &at, &place->line) || !read_literal(text, &at, ":")) return false;
  read_literal(text, &at, " ");
  place->message = text.substr(at);
  return is_source_zero(source);
}

void append_line(std::string_view text, std::string_view file, std::string* out) {
  Place place;
  // Each later attempt starts from a fresh Place, because a failed parser may have filled fields;
  // a Mesa-form line of source 1, for example, fills line, column and message.
  if (!parse_mesa(text, &place) && !parse_nvidia(text, &(place = Place{})) &&
      !parse_severity_first(text, &(place = Place{}))) {
    out->append(text);
    return;
  }
  out->append(file).append(":").append(place.line).append(":");
  if (!place.column.empty()) out->append(place.column).append(":");
  out->append(" ");
  if (!place.severity.empty()) out->append(place.severity).append(": ");
  out->append(place.message);
}

}  // namespace

std::string locate_info_log(std::string_view info_log, std::string_view file) {
  std::string out;
  out.reserve(info_log.size() + 64);
  size_t start = 0;
  while (start < info_log.size()) {
    size_t end = info_log.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = info_log.size();
    append_line(info_log.substr(start, end - start), file, &out);
    // The last piece has no newline, so none is added: "a\n" gives "a" plus a newline and then
    // stops at the end, and an empty log gives an empty string.
    if (!last) out.push_back('\n');
    start = end + 1;
  }
  return out;
}
