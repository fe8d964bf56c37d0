#pragma once

/**
    Where a caption or a tooltip sits relative to its element. The values are stored
    and compared as ints; any other value is accepted and placed like the tables of
    the caption and tooltip code say (at the style's offset, or centred).
*/
enum class VMPlacement : int
{
    Top = 0,
    Right = 1,
    Bottom = 2,
    Left = 3,
    TopLeft = 4,
    TopRight = 5,
    BottomLeft = 6,
    BottomRight = 7,
    Centre = 8
};
