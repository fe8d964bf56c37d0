#pragma once

/** Marks the component that hosts tooltips: a tooltip moves into the nearest
    ancestor of its target that carries this mark. */
class VMTooltipParent
{
};
