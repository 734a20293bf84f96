/*
 * Checks the text made from numbered placeholders with widths, number specs and doubled braces,
 * then the error thrown for input that cannot be formatted.
 */
#include <gtest/gtest.h>

#include "core/extensions/CompositeFormat.h"

using Tavo::Core::Args;
using Tavo::Core::CompositeFormat;
using Tavo::Core::FormatError;

TEST(CompositeFormat, FormatsPlaceholdersInAnyOrderWithSpecsAndBraces) {
    // A positive width pads on the left and a negative one on the right. In "{{{0}}}" the outer
    // pairs become literal braces around the placeholder.
    struct Case {
        const char* format;
        Tavo::Core::FormatArgs args;
        const char* expected;
    } cases[] = {
        {"{1} of {0}", Args(3, 5), "5 of 3"},
        {"[{0}] {1}", Args("App", "subject"), "[App] subject"},
        {"{0}.{1:00}.{2:00}", Args(2024, 3, 7), "2024.03.07"},
        {"{0:0.00}", Args(2.5), "2.50"},
        {"{0:0.##}", Args(2.5), "2.5"},
        {"{0:F1}", Args(0.25), "0.2"},  // half to even
        {"{0:D3}", Args(-7), "-007"},
        {"{0,4}|{1,-3}|", Args(7, "a"), "   7|a  |"},
        {"{{{0}}}", Args("x"), "{x}"},
        {"{0} {1}", Args(true, 1.5f), "True 1.5"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (auto& c : cases) EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.expected) << c.format;
}

TEST(CompositeFormat, MalformedFormatsAndMissingArgumentsThrow) {
    // "{1}" is well formed, but only argument 0 is supplied, so it throws as well.
    for (const char* bad : {"{1}", "{0", "0}", "{x}", "{}", "{0,abc}"})
        EXPECT_THROW(CompositeFormat::Format(bad, Args("only")), FormatError) << bad;
}
