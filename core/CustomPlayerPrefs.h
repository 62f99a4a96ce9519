#pragma once
// Typed values on top of the preference store, which only holds ints, floats and strings.
//   bool      -> int 1 / 0; reads true only for exactly 1
//   double    -> text with 17 significant digits and a point ("0.10000000000000001")
//   DateTime  -> decimal text of its 64-bit binary form
//   object    -> JSON text (nlohmann-json); null is the empty string
// Absent keys read as the caller's default. The last argument of every writer flushes the whole
// store at once when true; the game always passes false and lets the store flush on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/DateTime.h"
#include "platform/log/Debug.h"

class CustomPlayerPrefs {
  public:
    static constexpr std::string_view DOUBLE_FORMAT_SPECIFIER = "G17";
    static constexpr std::string_view DEFAULT_STRING = "";
    static constexpr DateTime DEFAULT_DATE_TIME = DateTime::MinValue();
    static constexpr int32_t DEFAULT_INT_VALUE = 0;
    static constexpr int32_t BOOL_TRUE_INT_VALUE = 1;
    static constexpr int32_t BOOL_FALSE_INT_VALUE = 0;
    static constexpr float DEFAULT_FLOAT_VALUE = 0.0f;
    static constexpr double DEFAULT_DOUBLE_VALUE = 0.0;

    static void SetBool(std::string_view key, bool value, bool isSaveImmediately = false);
    static void SetInt(std::string_view key, int32_t value, bool isSaveImmediately = false);
    static void SetFloat(std::string_view key, float value, bool isSaveImmediately = false);
    static void SetDouble(std::string_view key, double value, bool isSaveImmediately = false);
    static void SetString(std::string_view key, std::string_view value, bool isSaveImmediately = false);
    static void SetDateTime(std::string_view key, DateTime value, bool isSaveImmediately = false);

    static bool GetBool(std::string_view key, bool defaultValue = false);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = DEFAULT_INT_VALUE);
    static float GetFloat(std::string_view key, float defaultValue = DEFAULT_FLOAT_VALUE);
    // Text that does not parse reads as the default.
    static double GetDouble(std::string_view key, double defaultValue = DEFAULT_DOUBLE_VALUE);
    static std::string GetString(std::string_view key, std::string_view defaultValue = DEFAULT_STRING);
    // Empty when the stored text is not a decimal 64-bit integer naming a real moment; the store is
    // left as it is and the caller decides what to do.
    static std::optional<DateTime> GetDateTime(std::string_view key,
                                               DateTime defaultValue = DEFAULT_DATE_TIME);

    // Objects: anything nlohmann-json can convert. A null (nullopt) is stored as the empty string.
    template <class T>
    static void SetObjectValue(std::string_view key, const std::optional<T>& value,
                               bool saveImmediately = false) {
        std::string text;
        // Replace rather than throw on bad UTF-8 inside strings.
        if (value)
            text = nlohmann::json(*value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        SetString(key, text, saveImmediately);
    }
    template <class T>
    static void SetObjectValue(std::string_view key, const T& value, bool saveImmediately = false) {
        SetObjectValue(key, std::optional<T>(value), saveImmediately);
    }
    static void SetObjectValue(std::string_view key, std::nullptr_t, bool saveImmediately = false) {
        SetString(key, "", saveImmediately);
    }

    // Absent key, empty text and JSON null give nullopt. Returns false (and nullopt) when the text
    // cannot be turned into a T; the store is left as it is.
    template <class T>
    static bool TryGetObjectValue(std::string_view key, std::optional<T>& value) {
        value.reset();
        std::string text = GetString(key);
        if (text.empty()) return true;
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) return false;
        if (json.is_null()) return true;
        try {
            value = json.template get<T>();
        } catch (const nlohmann::json::exception&) {
            return false;
        }
        return true;
    }
    // As TryGetObjectValue; text that does not fit T is logged as an error and reads as null.
    template <class T>
    static std::optional<T> GetObjectValue(std::string_view key) {
        std::optional<T> value;
        if (!TryGetObjectValue(key, value))
            platform::Debug::LogError("Preference \"" + std::string(key) + "\" does not hold a valid value");
        return value;
    }

    static bool HasKey(std::string_view key);
    // Both flush at once.
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};
