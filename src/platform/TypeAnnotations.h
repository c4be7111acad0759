#pragma once

#include <QString>

namespace platform {

// Course scripts are written in a typed dialect of ECMAScript: `var n:Number = 1`,
// `function f(a:int, ...rest:Array):void`, `catch (e:Error)`. strip() removes those annotations
// so that a plain ECMAScript engine runs the script. Only annotations are touched: strings,
// template literals, regular expressions and comments are skipped whole, and colons elsewhere
// (object literals `{a: 1}`, `c ? a : b`, labels, `case 1:`) stay. Line breaks inside removed text
// stay too, so that line numbers in error messages still match the source.
class TypeAnnotations
{
public:
    TypeAnnotations() = delete;

    static QString strip(const QString &source);
};

} // namespace platform
