// The template names and settings of the list and layout widgets and the text effects.
#pragma once

namespace Korvani::Plinthra {

class WidgetTemplates {
public:
    // Once per process; templates name these types.
    static void RegisterTemplateTypes();
};

} // namespace Korvani::Plinthra
