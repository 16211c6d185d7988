// An HTTP client double: records every request in order and answers at the next
// Poll from a table (a form post by its "file" field, a plain request by its
// address). Anything not in the table fails as a refused connection would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace FrostrunTest {

class RecordingHttpClient : public Frostrun::Platform::HttpClient {
public:
    struct Sent {
        bool bPost = false;
        std::string url;
        std::vector<Field> fields;

        // The value of a form field; empty when the request has none.
        std::string FieldValue(const std::string& name) const {
            for (const auto& [key, value] : fields)
                if (key == name) return value;
            return {};
        }
    };

    static constexpr const char* REFUSED = "Couldn't connect to server (recording double)";

    // Answers a form post whose "file" field is `file`.
    void AnswerFile(const std::string& file, std::string body) { mFiles[file] = std::move(body); }
    // Answers a plain request for `url`.
    void AnswerGet(const std::string& url, std::string body) { mGets[url] = std::move(body); }

    Frostrun::Platform::HttpRequestPtr PostForm(std::string_view url, const std::vector<Field>& fields) override {
        sent.push_back({true, std::string(url), fields});
        return Queue(url);
    }
    Frostrun::Platform::HttpRequestPtr Get(std::string_view url) override {
        sent.push_back({false, std::string(url), {}});
        return Queue(url);
    }

    void Poll() override {
        std::vector<Pending> answering;
        answering.swap(mPending);
        for (Pending& p : answering) {
            const Sent& request = sent[p.index];
            const auto& table = request.bPost ? mFiles : mGets;
            auto answer = table.find(request.bPost ? request.FieldValue("file") : request.url);
            if (answer != table.end()) p.request->Complete(200, answer->second, {});
            else p.request->Complete(0, {}, REFUSED, 7);
        }
    }
    size_t InFlight() const override { return mPending.size(); }

    // The form posts' "file" fields, in the order they were asked for.
    std::vector<std::string> FilesAsked() const {
        std::vector<std::string> files;
        for (const Sent& s : sent)
            if (s.bPost) files.push_back(s.FieldValue("file"));
        return files;
    }

    std::vector<Sent> sent;

private:
    struct Pending {
        size_t index; // into sent
        Frostrun::Platform::HttpRequestPtr request;
    };

    Frostrun::Platform::HttpRequestPtr Queue(std::string_view url) {
        auto request = std::make_shared<Frostrun::Platform::HttpRequest>(std::string(url));
        mPending.push_back({sent.size() - 1, request});
        return request;
    }

    std::map<std::string, std::string> mFiles;
    std::map<std::string, std::string> mGets;
    std::vector<Pending> mPending;
};

} // namespace FrostrunTest
