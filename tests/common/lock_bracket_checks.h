// What a dialog's lock-bracket button must wear (materials/advanced/shared/lock_bracket.h): the
// shared image list with images 0 to 3 of 16 by 48 pixels, the pressed-in colour 4 of the colour
// manager and its tooltip.
#pragma once

#include <gtest/gtest.h>
#include "host/custcont.h"
#include "host/testing/custcont.h"
#include "host/uicolors.h"
#include "materials/advanced/shared/lock_bracket.h"

inline void ExpectLockBracket(HWND lock, const char* tooltip) {
    CustButtonImageSet images = CustButtonImages(lock);
    ASSERT_NE(hLockBracketImages, nullptr);
    EXPECT_EQ(images.list, hLockBracketImages);
    EXPECT_EQ(images.outEnabled, 0);
    EXPECT_EQ(images.inEnabled, 1);
    EXPECT_EQ(images.outDisabled, 2);
    EXPECT_EQ(images.inDisabled, 3);
    EXPECT_EQ(images.width, 16);
    EXPECT_EQ(images.height, 48);
    EXPECT_EQ(CustButtonTooltip(lock), tooltip);
    ICustButton* button = GetICustButton(lock);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetHighlightColor(), GetColorManager()->GetColor(4));
    ReleaseICustButton(button);
    // The list holds the four images of the bitmap.
    int w = 0, h = 0;
    EXPECT_EQ(ImageList_GetImageCount(hLockBracketImages), 4);
    ImageList_GetIconSize(hLockBracketImages, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 48);
}
