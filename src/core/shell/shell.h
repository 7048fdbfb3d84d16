// The native shell as the front end sees it: named commands with their arguments, replies
// and error texts. Every command replies later through its callback (a dialog replies when
// the user closes it); a failed command carries the system's error text.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cw {

inline constexpr const char* kNotADocumentPath = "only Cogwright documents are saved in place";
inline constexpr const char* kExpectedBytes = "save_export: expected the file's bytes";

// A command's outcome: a value, or the error text of a failed command.
template <typename T>
struct Reply {
  std::optional<T> value;
  std::optional<std::string> error;
  bool ok() const { return !error.has_value(); }
  static Reply done(T v) { return {std::move(v), std::nullopt}; }
  static Reply failed(std::string text) { return {std::nullopt, std::move(text)}; }
};

struct Nothing {};

// A file the shell read for the front end.
struct OpenedDocument {
  std::string path;
  std::string name;  // the last path component, extension included
  std::string text;
};

// A completed Save As: the path written and its last component.
struct SavedDocument {
  std::string path;
  std::string name;
};

// The three buttons of a question; the answer names the one chosen ("cancel" also for any
// other way of closing it).
enum class Answer { Yes, No, Cancel };

struct Question {
  std::string message;
  std::string detail;
  std::string yes;
  std::string no;
  std::string cancel;
};

template <typename T>
using Then = std::function<void(Reply<T>)>;

class Shell {
 public:
  virtual ~Shell() = default;
  // The session file's text; none when there is none or it cannot be read.
  virtual void sessionLoad(Then<std::optional<std::string>> done) = 0;
  // The menu's marks as JSON text (the fifteen fields of the menu state).
  virtual void menuState(const std::string& stateJson) = 0;
  virtual void setDocument(const std::string& name, bool edited) = 0;
  virtual void frontendReady() = 0;
  virtual void sessionSave(const std::string& json, Then<Nothing> done) = 0;
  virtual void ask(const Question& question, Then<Answer> done) = 0;
  // None when the dialog is cancelled.
  virtual void openDocument(Then<std::optional<OpenedDocument>> done) = 0;
  virtual void saveDocument(const std::string& path, const std::string& text,
                            Then<Nothing> done) = 0;
  // None when the dialog is cancelled.
  virtual void saveDocumentAs(const std::string& defaultName, const std::string& text,
                              Then<std::optional<SavedDocument>> done) = 0;
  // The raw bytes and the percent-encoded `x-name` header; false when cancelled.
  virtual void saveExport(const std::string& bytes, const std::optional<std::string>& xName,
                          Then<bool> done) = 0;
  virtual void copyText(const std::string& text, Then<Nothing> done) = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual void openHelpWindow() = 0;
  virtual void quitNow() = 0;
};

}  // namespace cw
