// Which files of a game directory stay out of its package: the rules of a
// .kpkignore file, in gitignore's pattern language, after the defaults.
//
// The defaults leave out what a game writes while it runs and earlier
// packages: /save/, /screenshots/, /logs/, *.kpk and the .kpkignore itself.
// A rule is one line; blank lines and lines starting with # are none. "!"
// before a pattern takes matching paths back in; a trailing "/" matches only
// directories; a pattern with a "/" before its end is anchored at the game
// directory, one without matches a name at any depth. "*" and "?" match
// within a name, "[...]" one character of a set, "**" any number of whole
// directories. The last rule that matches a path decides; a directory left
// out leaves out all below it, whatever later rules say of those.
#pragma once

#include <string>
#include <vector>

namespace packer {

class IgnoreRules {
 public:
  IgnoreRules();  // the defaults
  void Add(const std::string& text);  // the lines of a .kpkignore
  // path: relative, with '/' separators.
  bool Ignored(const std::string& path, bool directory) const;

 private:
  struct Rule {
    std::string pattern;  // without "!", the trailing "/" and the anchoring "/"
    bool negated = false;
    bool directories_only = false;
    bool anchored = false;
  };
  void AddLine(std::string line);
  std::vector<Rule> rules_;
};

// Whether a whole path matches a gitignore glob ('/' separated).
bool GlobMatches(const char* pattern, const char* path);

}  // namespace packer
