// JSON in and out: one result or error object a line.
#include <istream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ascii.h"
#include "cli_core.h"

namespace durnell_cli {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Text that came from the input may be cut inside a UTF-8 sequence: replaced, never thrown on.
std::string Dump(const OrderedJson& j) { return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

}  // namespace

std::string ResultJson(const Outcome& o) {
    OrderedJson j;
    j["text"] = o.text ? OrderedJson(*o.text) : OrderedJson(nullptr);
    j["days"] = o.time.hasDuration ? OrderedJson(o.time.days) : OrderedJson(nullptr);
    j["hours"] = o.time.hasDuration ? OrderedJson(o.time.hours) : OrderedJson(nullptr);
    const bool empty = !o.text || o.text->empty();
    std::string reason = empty ? EmptyReasonText(o.time.reason) : "";
    // A duration the language file has no words for.
    if (reason.empty() && o.text && o.text->empty()) reason = "the language file has no text for this duration";
    j["reason"] = reason.empty() ? OrderedJson(nullptr) : OrderedJson(reason);
    return Dump(j);
}

std::string ErrorJson(std::string_view message) { return Dump(OrderedJson{{"error", std::string(message)}}); }

std::string BatchLine(std::string_view line, const Request& base, const Language& language) {
    try {
        Request request = base;
        request.Overlay(RequestFromJson(line));
        return ResultJson(Calculate(Resolve(request), language));
    } catch (const InputError& e) {
        return ErrorJson(e.what());
    } catch (const std::exception& e) {
        return ErrorJson(std::string("the line could not be computed: ") + e.what());
    }
}

void RunBatch(std::istream& in, std::ostream& out, const Request& base, const Language& language,
              std::size_t maxLength) {
    std::streambuf* buffer = in.rdbuf();
    std::string line;
    bool more = true;
    while (more) {
        line.clear();
        bool tooLong = false;
        bool any = false;
        for (;;) {
            const int ch = buffer->sbumpc();
            if (ch == std::char_traits<char>::eof()) {
                more = false;
                break;
            }
            any = true;
            if (ch == '\n') break;
            // Past the limit the rest of the line is read and dropped, never stored.
            if (line.size() < maxLength)
                line += static_cast<char>(ch);
            else
                tooLong = true;
        }
        if (!any) break;
        std::string answer;
        if (tooLong)
            answer = ErrorJson("the line is longer than " + std::to_string(maxLength) + " bytes");
        else if (Trim(line, " \t\r").empty())
            continue;
        else
            answer = BatchLine(line, base, language);
        out << answer << '\n' << std::flush;
    }
}

}  // namespace durnell_cli
