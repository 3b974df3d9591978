#include "forms/MaskForm.h"

namespace Korvani::Plinthra {
namespace {
int g_showCount = 0;
} // namespace

void MaskForm::Show() {
    ++g_showCount;
}

void MaskForm::Hide() {
    --g_showCount;
}

bool MaskForm::IsShow() {
    return g_showCount > 0;
}

int MaskForm::ShowCount() {
    return g_showCount;
}

void MaskForm::ResetCount() {
    g_showCount = 0;
}

} // namespace Korvani::Plinthra
