// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// The export macro of the widget library (Kelvor::lcd_widgets).

/// Marks a class or function as part of the widget library's interface. The shared library exports only
/// what carries it; a static build, or a program that links the static library, needs nothing of it (define
/// KELVOR_LCD_WIDGETS_STATIC there on platforms where the difference matters).
#if defined(KELVOR_LCD_WIDGETS_STATIC)
#define KELVOR_LCD_WIDGETS_EXPORT
#elif defined(_WIN32)
#if defined(KELVOR_LCD_WIDGETS_BUILDING)
#define KELVOR_LCD_WIDGETS_EXPORT __declspec(dllexport)
#else
#define KELVOR_LCD_WIDGETS_EXPORT __declspec(dllimport)
#endif
#else
#define KELVOR_LCD_WIDGETS_EXPORT __attribute__((visibility("default")))
#endif
