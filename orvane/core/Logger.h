#pragma once
#include <cstddef>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Message.h"
#include "MessageListener.h"

namespace Orvane {

// The host's message window. Formats use %1, %2 ... filled in order of the arguments; the
// last max_kept messages are kept in order with their level, so that a long session stays
// bounded; dropped() counts the older ones.
class Logger {
  public:
    static Logger* instance();

    template <class... Args>
    static void info(std::string_view format, const Args&... args) {
        instance()->log(MessageLevel::Info, fill(format, args...));
    }
    template <class... Args>
    static void warning(std::string_view format, const Args&... args) {
        instance()->log(MessageLevel::Warning, fill(format, args...));
    }
    template <class... Args>
    static void error(std::string_view format, const Args&... args) {
        instance()->log(MessageLevel::Error, fill(format, args...));
    }
    template <class... Args>
    static void fatal(std::string_view format, const Args&... args) {
        instance()->log(MessageLevel::Fatal, fill(format, args...));
    }

    // Replaces %1 .. %9 (and %10 and up) by the arguments as text.
    template <class... Args>
    static std::string fill(std::string_view format, const Args&... args) {
        std::vector<std::string> texts;
        (texts.push_back(to_text(args)), ...);
        return fill_texts(format, texts);
    }
    static std::string fill_texts(std::string_view format, const std::vector<std::string>& args);

    void log(MessageLevel level, std::string text, std::string source = {}, int line = 0);

    static constexpr size_t max_kept = 100000;
    const std::deque<Message>& messages() const { return messages_; }
    // Messages dropped from the front since the last clear().
    size_t dropped() const { return dropped_; }
    void clear() {
        messages_.clear();
        dropped_ = 0;
    }

    void add_listener(MessageListener* listener);
    void remove_listener(MessageListener* listener);

  private:
    template <class T>
    static std::string to_text(const T& value) {
        std::ostringstream s;
        s << value;
        return s.str();
    }
    std::deque<Message> messages_;
    size_t dropped_ = 0;
    std::vector<MessageListener*> listeners_;
};

// Internal inconsistencies: kept at the internal level with their source name and line.
template <class... Args>
void Orvane_assert_internal_error(const char* source, int line, std::string_view format,
                                  const Args&... args) {
    Logger::instance()->log(MessageLevel::Internal, Logger::fill(format, args...), source, line);
}

}  // namespace Orvane
