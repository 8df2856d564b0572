#include "pick/DirectPick.h"

#include "pick/KarbuleTexts.h"
#include "pick/Picking.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

namespace karbules {

namespace {

std::size_t Below(TRandom& random, std::size_t count) {
    return static_cast<std::size_t>(random.Below(static_cast<std::int32_t>(count)));
}

} // namespace

TDirectPicker::TDirectPicker(std::vector<std::string> karbuleFiles)
    : FFiles(std::move(karbuleFiles)) {
    if (FFiles.empty()) throw EKarbuleError(TranslateCore("No karbule file to pick from"));
    for (const auto& file : FFiles) {
        TKarbuleTexts texts = FindTexts(file);
        if (texts.Separators == 0 || texts.After.empty())
            throw EKarbuleError(FormatText(
                TranslateCore("The file %s doesn't appear to be a karbule file"), {file}));
        FKarbules += texts.After.size();
        FTexts.push_back(std::move(texts.After));
    }
}

TDirectPick TDirectPicker::Pick(bool pondered, TRandom& random) const {
    std::size_t chosen = 0;
    if (pondered) {
        std::size_t r = Below(random, FKarbules);
        while (r >= FTexts[chosen].size()) {
            r -= FTexts[chosen].size();
            ++chosen;
        }
    } else {
        chosen = Below(random, FFiles.size());
    }
    const auto& texts = FTexts[chosen];
    const std::int64_t separator = texts[Below(random, texts.size())];
    const std::string& file = FFiles[chosen];
    return {ReadKarbule(file, separator, IsRot13File(file)), file};
}

} // namespace karbules
