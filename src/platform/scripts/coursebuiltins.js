// Replaces the built-ins that could run long or build much from little (see CourseBuiltins.h).
// Run once per engine, before any course code; the originals stay in this closure only.
(function (global, MAX_STRING, MAX_LENGTH, MAX_BYTES) {
    "use strict";
    var apply = Reflect.apply;
    var defineProperty = Object.defineProperty;
    var floor = Math.floor;

    function tooLong() { throw new RangeError("Invalid string length"); }
    function tooMany() { throw new RangeError("Invalid array length"); }
    function lengthOf(object) {
        var n = Number(object.length);
        return n > 0 ? floor(n) : 0;
    }
    var refused = [];
    function replace(holder, key, make) {
        var original = holder[key];
        if (typeof original !== "function")
            return;
        try {
            defineProperty(holder, key, { value: make(original), writable: true,
                                          configurable: true, enumerable: false });
        } catch (error) {
            refused.push(String(key));
        }
    }
    function guardLength(original) {
        return function () {
            if (this !== null && this !== undefined && lengthOf(Object(this)) > MAX_LENGTH)
                tooMany();
            return apply(original, this, arguments);
        };
    }

    ["copyWithin", "every", "fill", "filter", "find", "findIndex", "forEach", "includes",
     "indexOf", "lastIndexOf", "map", "pop", "reduce", "reduceRight", "reverse", "shift",
     "slice", "some", "splice", "toLocaleString", "unshift"].forEach(function (name) {
        replace(Array.prototype, name, guardLength);
    });

    // A stable merge sort in script code, so that the time limit holds while it runs.
    replace(Array.prototype, "sort", function () {
        return function sort(compare) {
            if (compare !== undefined && typeof compare !== "function")
                throw new TypeError("The comparison function must be a function or undefined");
            if (this === null || this === undefined)
                throw new TypeError("Array.prototype.sort called on null or undefined");
            var object = Object(this);
            var length = lengthOf(object);
            if (length > MAX_LENGTH)
                tooMany();
            var items = [], keys = [], missing = 0, undefinedCount = 0, i;
            for (i = 0; i < length; ++i) {
                if (!(i in object)) { ++missing; continue; }
                var value = object[i];
                if (value === undefined) { ++undefinedCount; continue; }
                items.push(value);
            }
            var before;
            if (compare === undefined) {
                for (i = 0; i < items.length; ++i)
                    keys.push(String(items[i]));
                before = function (a, b) { return keys[b] < keys[a]; };
            } else {
                before = function (a, b) {
                    var order = +compare(items[b], items[a]);
                    return order < 0;
                };
            }
            var order = [], scratch = [];
            for (i = 0; i < items.length; ++i)
                order.push(i);
            for (var width = 1; width < order.length; width *= 2) {
                for (var start = 0; start < order.length; start += 2 * width) {
                    var middle = Math.min(start + width, order.length);
                    var end = Math.min(start + 2 * width, order.length);
                    var left = start, right = middle, out = start;
                    while (left < middle && right < end)
                        scratch[out++] = before(order[left], order[right]) ? order[right++]
                                                                           : order[left++];
                    while (left < middle)
                        scratch[out++] = order[left++];
                    while (right < end)
                        scratch[out++] = order[right++];
                }
                var swap = order; order = scratch; scratch = swap;
            }
            var at = 0;
            for (i = 0; i < order.length; ++i)
                object[at++] = items[order[i]];
            for (i = 0; i < undefinedCount; ++i)
                object[at++] = undefined;
            for (i = 0; i < missing; ++i)
                delete object[at++];
            return object;
        };
    });

    replace(Array.prototype, "join", function (original) {
        return function join(separator) {
            if (this !== null && this !== undefined) {
                var object = Object(this);
                var length = lengthOf(object);
                if (length > MAX_LENGTH)
                    tooMany();
                var gap = separator === undefined ? 1 : String(separator).length;
                var total = length > 0 ? (length - 1) * gap : 0;
                for (var i = 0; i < length && total <= MAX_STRING; ++i) {
                    var item = object[i];
                    total += typeof item === "string" ? item.length : 24;
                }
                if (total > MAX_STRING)
                    tooLong();
            }
            return apply(original, this, arguments);
        };
    });

    replace(Array.prototype, "concat", function (original) {
        return function concat() {
            var total = this !== null && this !== undefined ? lengthOf(Object(this)) : 0;
            for (var i = 0; i < arguments.length; ++i) {
                var part = arguments[i];
                total += Array.isArray(part) ? lengthOf(part) : 1;
            }
            if (total > MAX_LENGTH)
                tooMany();
            return apply(original, this, arguments);
        };
    });

    replace(Array, "from", function (original) {
        return function from(items) {
            if (items !== null && items !== undefined && typeof items !== "string"
                    && lengthOf(Object(items)) > MAX_LENGTH)
                tooMany();
            return apply(original, this, arguments);
        };
    });

    function text(self) {
        if (self === null || self === undefined)
            throw new TypeError("String.prototype method called on null or undefined");
        return String(self);
    }

    replace(String.prototype, "repeat", function (original) {
        return function repeat(count) {
            var n = Number(count);
            if (text(this).length * (n > 0 ? floor(n) : 0) > MAX_STRING)
                tooLong();
            return apply(original, this, arguments);
        };
    });
    ["padStart", "padEnd"].forEach(function (name) {
        replace(String.prototype, name, function (original) {
            return function (maxLength) {
                text(this);
                if (Number(maxLength) > MAX_STRING)
                    tooLong();
                return apply(original, this, arguments);
            };
        });
    });
    replace(String.prototype, "concat", function (original) {
        return function concat() {
            var total = text(this).length;
            for (var i = 0; i < arguments.length; ++i)
                total += String(arguments[i]).length;
            if (total > MAX_STRING)
                tooLong();
            return apply(original, this, arguments);
        };
    });

    // What `$&`, `$1`, `$<name>`... stand for in a replacement text.
    function substitute(template, matched, position, subject, captures, groups) {
        var result = "", from = 0;
        for (;;) {
            var i = template.indexOf("$", from);
            if (i < 0 || i + 1 === template.length) {
                result += template.slice(from);
                break;
            }
            result += template.slice(from, i);
            var next = template[i + 1];
            from = i + 2;
            if (next === "$") { result += "$"; }
            else if (next === "&") { result += matched; }
            else if (next === "`") { result += subject.slice(0, position); }
            else if (next === "'") { result += subject.slice(position + matched.length); }
            else if (next >= "0" && next <= "9") {
                var two = template.slice(i + 1, i + 3);
                var index = parseInt(two, 10);
                if (two.length === 2 && two[1] >= "0" && two[1] <= "9" && index >= 1
                        && index <= captures.length) {
                    from = i + 3;
                } else if (+next >= 1 && +next <= captures.length) {
                    index = +next;
                } else {
                    index = 0;
                }
                if (index > 0)
                    result += captures[index - 1] === undefined ? "" : captures[index - 1];
                else
                    result += "$" + next;
            } else if (next === "<" && groups !== undefined && template.indexOf(">", i + 2) >= 0) {
                var close = template.indexOf(">", i + 2);
                var group = groups[template.slice(i + 2, close)];
                result += group === undefined ? "" : String(group);
                from = close + 1;
            } else {
                result += "$" + next;
            }
            if (result.length > MAX_STRING)
                tooLong();
        }
        return result;
    }

    var regExpExec = RegExp.prototype.exec;
    var nativeReplace = String.prototype.replace;
    // String.prototype.replace in script code, each piece counted as it is added.
    function replaceCounted(subject, search, replacement) {
        var call = typeof replacement === "function";
        var template = call ? "" : String(replacement);
        var matches = [];
        if (search instanceof RegExp) {
            var all = search.global;
            if (all)
                search.lastIndex = 0;
            for (;;) {
                var found = apply(regExpExec, search, [subject]);
                if (found === null)
                    break;
                matches.push(found);
                if (!all)
                    break;
                if (found[0] === "")
                    search.lastIndex = search.lastIndex + 1;
            }
        } else {
            var needle = String(search);
            var at = subject.indexOf(needle);
            if (at >= 0) {
                var one = [needle];
                one.index = at;
                matches.push(one);
            }
        }
        var result = "", last = 0;
        for (var i = 0; i < matches.length; ++i) {
            var match = matches[i];
            var captures = Array.prototype.slice.call(match, 1);
            var piece;
            if (call) {
                var args = [match[0]].concat(captures, [match.index, subject]);
                if (match.groups !== undefined)
                    args.push(match.groups);
                piece = String(apply(replacement, undefined, args));
            } else {
                piece = substitute(template, match[0], match.index, subject, captures,
                                   match.groups);
            }
            result += subject.slice(last, match.index) + piece;
            last = match.index + match[0].length;
            if (result.length > MAX_STRING)
                tooLong();
        }
        result += subject.slice(last);
        if (result.length > MAX_STRING)
            tooLong();
        return result;
    }
    function boundedReplace(subject, replacement) {
        return typeof replacement === "string" && replacement.indexOf("$") < 0
            && subject.length + (subject.length + 1) * replacement.length <= MAX_STRING;
    }
    replace(String.prototype, "replace", function (original) {
        return function replace(search, replacement) {
            var subject = text(this);
            if (boundedReplace(subject, replacement))
                return apply(original, subject, [search, replacement]);
            return replaceCounted(subject, search, replacement);
        };
    });
    if (typeof Symbol === "function" && Symbol.replace) {
        replace(RegExp.prototype, Symbol.replace, function (original) {
            return function (subject, replacement) {
                subject = String(subject);
                if (boundedReplace(subject, replacement))
                    return apply(original, this, [subject, replacement]);
                return replaceCounted(subject, this, replacement);
            };
        });
    }

    function guardSplit(original) {
        return function (separator, limit) {
            var subject = this instanceof RegExp ? String(separator) : text(this);
            if (limit === undefined && subject.length > MAX_LENGTH)
                tooMany();
            return apply(original, this, arguments);
        };
    }
    replace(String.prototype, "split", guardSplit);
    if (typeof Symbol === "function" && Symbol.split)
        replace(RegExp.prototype, Symbol.split, guardSplit);

    // Where the engine lets its globals be replaced (not in QML): buffers of at most MAX_BYTES.
    ["ArrayBuffer", "Int8Array", "Uint8Array", "Uint8ClampedArray", "Int16Array", "Uint16Array",
     "Int32Array", "Uint32Array", "Float32Array", "Float64Array"].forEach(function (name) {
        var type = global[name];
        var descriptor = Object.getOwnPropertyDescriptor(global, name);
        if (typeof type !== "function" || !descriptor || !descriptor.writable)
            return;
        var size = type.BYTES_PER_ELEMENT || 1;
        var guarded = new Proxy(type, {
            construct: function (target, args, newTarget) {
                if (typeof args[0] === "number" && args[0] * size > MAX_BYTES)
                    throw new RangeError("Invalid array buffer length");
                return Reflect.construct(target, args, newTarget === guarded ? target : newTarget);
            }
        });
        defineProperty(type.prototype, "constructor", { value: guarded, writable: true,
                                                        configurable: true, enumerable: false });
        global[name] = guarded;
    });
    return refused;
})
