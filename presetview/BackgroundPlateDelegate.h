#pragma once

// Hears the clicks on the plate that dims the editor while the preset browser
// is open.
class BackgroundPlateDelegate
{
public:
    virtual ~BackgroundPlateDelegate() = default;

    virtual void backgroundPlateClicked() = 0;
};
