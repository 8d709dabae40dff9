/*
 * Turns formats into message text, keeps the messages in a bounded queue and passes them on to
 * listeners. The static helpers fill the format first, then log() stores the message, trims the
 * queue and calls the listeners in the order they were added. One shared Logger serves the static
 * helpers.
 */
#include "Logger.h"

#include <algorithm>

namespace Orvane {

const char* level_name(MessageLevel level) {
    switch (level) {
        case MessageLevel::Info:
            return "info";
        case MessageLevel::Warning:
            return "warning";
        case MessageLevel::Error:
            return "error";
        case MessageLevel::Fatal:
            return "fatal";
        case MessageLevel::Internal:
            return "internal error";
    }
    return "?";
}

Logger* Logger::instance() {
    static Logger logger;
    return &logger;
}

std::string Logger::fill_texts(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' &&
            format[i + 1] <= '9') {
            size_t j = i + 1;
            size_t n = 0;
            // Take the longest number that names an argument (so %10 works with ten arguments).
            size_t best = 0, best_end = j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                n = n * 10 + size_t(format[j] - '0');
                ++j;
                // With three arguments, %12 keeps best = 1 since 12 names none: argument 1 is
                // written, then a literal 2. A number that names no argument leaves the % and its
                // digits as they stand.
                if (n >= 1 && n <= args.size()) best = n, best_end = j;
            }
            if (best) {
                out += args[best - 1];
                i = best_end - 1;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

void Logger::log(MessageLevel level, std::string text, std::string source, int line) {
    messages_.push_back({level, std::move(text), std::move(source), line});
    const Message m = messages_.back();  // a listener may log in turn
    if (messages_.size() > max_kept) {
        messages_.pop_front();
        ++dropped_;
    }
    // Iterates over a copy, because a listener that adds or removes listeners in its callback
    // would invalidate the iterators.
    const auto listeners = listeners_;
    for (MessageListener* l : listeners) l->message_logged(m);
}

void Logger::add_listener(MessageListener* listener) {
    // A listener already in the list is not added again, so it hears a message once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void Logger::remove_listener(MessageListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace Orvane
