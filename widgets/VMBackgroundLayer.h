#pragma once

/** Marks a component whose children the background composition leaves out; the
    component's own element part, if it has one, is still drawn. */
class VMBackgroundLayer
{
};
