/*
 * Downloads a picture over HTTPS, decodes it and keeps the sprite in one process-wide store
 * ordered by last use. Fetch() starts the request, and its reply handler, run from Http::Poll(),
 * decodes the bytes, stores the sprite and then tells the caller. Cached() only reads the store
 * and Fetch() never consults it, so a caller asks Cached() first to avoid a second download. The
 * store has no lock and relies on the main-thread rule of Http.
 */
#include "platform/net/PictureCache.h"

#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/render/PictureDecode.h"
#include "platform/scene/Runtime.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <unordered_map>
#include <utility>

namespace Engine {
namespace {
constexpr const char* kCategory = "NetWork";

struct Store {
    PictureCache::Limits limits;
    // Most recently used first.
    std::list<std::pair<std::string, SpritePtr>> order;
    // Points into `order`, whose list iterators stay valid while other nodes come and go; each
    // node has exactly one entry here.
    std::unordered_map<std::string, std::list<std::pair<std::string, SpritePtr>>::iterator> byUrl;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Trim(Store& store) {
    // A capacity of 0 acts as 1, so the picture just put in always survives. With capacity 2 and
    // the order C, B, A, A is dropped.
    while (store.order.size() > std::max<std::size_t>(1, store.limits.capacity)) {
        // The key is read from the last node, so the index entry must go before the node does.
        store.byUrl.erase(store.order.back().first);
        store.order.pop_back();
    }
}

void Put(const std::string& url, SpritePtr sprite) {
    Store& store = TheStore();
    // Two fetches of one address may both finish; the later sprite replaces the earlier, keeping
    // one node per address.
    if (auto found = store.byUrl.find(url); found != store.byUrl.end()) {
        store.order.erase(found->second);
        store.byUrl.erase(found);
    }
    store.order.emplace_front(url, std::move(sprite));
    store.byUrl[url] = store.order.begin();
    Trim(store);
}

bool IsHttps(const std::string& url) {
    static constexpr std::string_view kScheme = "https://";
    return url.size() > kScheme.size() && std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

SpritePtr MakeSprite(const std::string& url, const DecodedPicture& picture) {
    if (Runtime* runtime = Runtime::Current(); runtime != nullptr && runtime->renderer() != nullptr) {
        return Sprite::FromPixels(url, *runtime->renderer(), picture.width, picture.height, picture.rgba.data());
    }
    // Nothing draws (layout runs): the picture keeps its size only.
    auto sprite = std::make_shared<Sprite>();
    sprite->key = url;
    sprite->width = static_cast<float>(picture.width);
    sprite->height = static_cast<float>(picture.height);
    return sprite;
}
} // namespace

SpritePtr PictureCache::Cached(const std::string& url) {
    Store& store = TheStore();
    const auto found = store.byUrl.find(url);
    if (found == store.byUrl.end()) {
        return nullptr;
    }
    // Splicing relinks the node without copying it, so the iterator held in byUrl stays right.
    store.order.splice(store.order.begin(), store.order, found->second);
    return found->second->second;
}

void PictureCache::Fetch(const std::string& url, Callback done) {
    if (!IsHttps(url)) {
        // The address came from the network; it is not echoed.
        Log::Warning(kCategory, "a picture address that is not https was refused");
        if (done) {
            done(nullptr);
        }
        return;
    }
    // The limits are copied into the request and the handler here, so a later SetLimits() does not
    // touch transfers under way.
    const Limits& limits = TheStore().limits;
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = limits.timeoutSeconds;
    request.maxBodyBytes = limits.maxBytes;
    request.logAddress = false;
    (void)Http::Send(request, [url, maxSide = limits.maxSide, done = std::move(done)](const HttpResponse& response) {
        // Stays null on a failed download or decode, so `done` still hears of it.
        SpritePtr sprite;
        if (response.Succeeded()) {
            if (auto picture = PictureDecode::Decode(response.body, maxSide)) {
                sprite = MakeSprite(url, *picture);
                // Stored before `done` runs, so the callback can already find it with Cached().
                Put(url, sprite);
            }
        }
        if (done) {
            done(sprite);
        }
    });
}

void PictureCache::SetLimits(const Limits& limits) {
    TheStore().limits = limits;
    // A lowered capacity takes effect at once rather than at the next Put().
    Trim(TheStore());
}

const PictureCache::Limits& PictureCache::CurrentLimits() noexcept {
    return TheStore().limits;
}

std::size_t PictureCache::Size() {
    return TheStore().order.size();
}

void PictureCache::Clear() {
    // Transfers under way are not stopped; their pictures still enter the store when they finish.
    TheStore().order.clear();
    TheStore().byUrl.clear();
}

} // namespace Engine
