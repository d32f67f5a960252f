/*
 * Turns ignore patterns into a list of rules and tests paths against it. The constructor adds the
 * defaults first and Add appends after them; as Ignored lets later matches override earlier ones,
 * added text can undo a default. GlobMatches does the matching by recursion.
 */
#include "IgnoreRules.h"

#include <fnmatch.h>

#include <sstream>

namespace packer {

IgnoreRules::IgnoreRules() {
  for (const char* line : {"/save/", "/screenshots/", "/logs/", "*.kpk", "/.kpkignore"})
    AddLine(line);
}

void IgnoreRules::Add(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) AddLine(line);
}

void IgnoreRules::AddLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Trailing spaces end a pattern unless escaped.
  while (!line.empty() && line.back() == ' ' && (line.size() < 2 || line[line.size() - 2] != '\\'))
    line.pop_back();
  if (line.empty() || line[0] == '#') return;
  Rule rule;
  if (line[0] == '!') {
    rule.negated = true;
    line.erase(0, 1);
  } else if (line[0] == '\\' && line.size() > 1 && (line[1] == '!' || line[1] == '#')) {
    line.erase(0, 1);
  }
  // The trailing slash goes before the search for "/", so "logs/" still matches at any depth,
  // while "/logs/" is anchored and stored as "logs".
  if (!line.empty() && line.back() == '/') {
    rule.directories_only = true;
    line.pop_back();
  }
  rule.anchored = line.find('/') != std::string::npos;
  if (!line.empty() && line[0] == '/') line.erase(0, 1);
  if (line.empty()) return;
  rule.pattern = line;
  rules_.push_back(rule);
}

// Tests this one path, not its parents: "/save/" matches the directory "save" but not
// "save/a.txt", so the caller must not descend into ignored directories.
bool IgnoreRules::Ignored(const std::string& path, bool directory) const {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  bool ignored = false;
  for (const Rule& rule : rules_) {
    if (rule.directories_only && !directory) continue;
    const std::string& subject = rule.anchored ? path : name;
    if (GlobMatches(rule.pattern.c_str(), subject.c_str())) ignored = !rule.negated;
  }
  return ignored;
}

namespace {

// The length of the bracket expression at p ("[...]"), or 0 when it is not
// closed (then "[" is an ordinary character).
size_t BracketLength(const char* p) {
  size_t i = 1;
  if (p[i] == '!' || p[i] == '^') ++i;
  if (p[i] == ']') ++i;
  while (p[i] && p[i] != ']') ++i;
  return p[i] == ']' ? i + 1 : 0;
}

}  // namespace

bool GlobMatches(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (p[0] == '*' && p[1] == '*') {
      // "**/" also matches no directory at all; "**" alone anything.
      const char* rest = p + 2;
      if (*rest == '/' && GlobMatches(rest + 1, s)) return true;
      // Tries the rest of the pattern at every position, the end included, crossing slashes.
      for (const char* t = s;; ++t) {
        if (GlobMatches(rest, t)) return true;
        if (!*t) return false;
      }
    }
    if (*p == '*') {
      for (const char* t = s;; ++t) {
        if (GlobMatches(p + 1, t)) return true;
        // A single star may stop at a slash but not pass it.
        if (!*t || *t == '/') return false;
      }
    }
    if (!*s) return false;
    if (*p == '?') {
      if (*s == '/') return false;
    } else if (*p == '[' && BracketLength(p) > 0) {
      const size_t length = BracketLength(p);
      // fnmatch judges just this set against one character; "^" becomes "!", the portable
      // negation.
      std::string set(p, length);
      if (set[1] == '^') set[1] = '!';
      const char one[2] = {*s, 0};
      if (*s == '/' || fnmatch(set.c_str(), one, 0) != 0) return false;
      p += length - 1;
    } else {
      // A backslash makes the next character literal.
      if (*p == '\\' && p[1]) ++p;
      if (*p != *s) return false;
    }
  }
  return *s == 0;
}

}  // namespace packer
