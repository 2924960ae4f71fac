#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

// Hands a share post to the host's share flow and turns the host's answer into the
// "tweet_status" event. Holds no data; one instance for the run, never destroyed.
//
// A post maps "message" (the share text, always present) and, when a screenshot was saved,
// "img" (its full path).
class TwitterHelper : public engine::Ref {
  public:
    using Post = std::map<std::string, std::string>;

    static constexpr const char* kMessageKey = "message";
    static constexpr const char* kImageKey = "img";
    static constexpr const char* kStatusEvent = "tweet_status";
    static constexpr const char* kStatusSuccessful = "tweet_successful";
    static constexpr const char* kStatusCancelled = "tweet_cancelled";

    static TwitterHelper* getInstance();

    // The five-line promotional text with the store link, no line feed at the end.
    static std::string shareText();

    // Calls the host's postTwitter with the message and the picture path (a null reference when
    // the post has none). Does nothing when the host lacks the method.
    void tweet(const Post& post);

    // The host's share outcome. May be called on any thread: the event is queued and dispatched
    // on the main thread at the start of the next frame, never from the calling thread. Its
    // data is a std::string* holding kStatusSuccessful or kStatusCancelled, valid during the
    // dispatch only.
    static void shareDidFinish(bool posted);

  private:
    TwitterHelper() = default;
};
