/*
 * Redirects one setting, the record, to a place named by the pack's id, and hands all other
 * settings on unchanged. Each storage call asks the same question first, so reading, writing and
 * naming the place agree on where the record lives. Callers go on asking for the usual record key
 * and need not know which pack is running.
 */
#include "settings/pack_records.h"
#include "settings/keys.h"

namespace gyre {

pack_records::pack_records(std::unique_ptr<storage_port> inner, std::string id)
    : inner_(std::move(inner)), id_(std::move(id)) {}

bool pack_records::own_record(std::string_view section, std::string_view key) const {
    return section == settings_section && key == hiscore_key;
}

std::optional<double> pack_records::read(std::string_view section, std::string_view key) {
    if (own_record(section, key)) return inner_->read(records_section, id_);
    return inner_->read(section, key);
}

bool pack_records::write(std::string_view section, std::string_view key, double value) {
    // For a pack with the id "moon", a record of 90 goes to moon under [records], and hiscore in
    // [general] stays as it was.
    if (own_record(section, key)) return inner_->write(records_section, id_, value);
    return inner_->write(section, key, value);
}

std::optional<std::string> pack_records::read_text(std::string_view section, std::string_view key) {
    if (own_record(section, key)) return inner_->read_text(records_section, id_);
    return inner_->read_text(section, key);
}

bool pack_records::write_text(std::string_view section, std::string_view key,
                              std::string_view value) {
    if (own_record(section, key)) return inner_->write_text(records_section, id_, value);
    return inner_->write_text(section, key, value);
}

std::string pack_records::place_of(std::string_view section, std::string_view key) {
    if (own_record(section, key)) return inner_->place_of(records_section, id_);
    return inner_->place_of(section, key);
}

storage_port& unwrapped(storage_port& s) {
    // Takes off one layer only; the storage returned still belongs to the wrapper and must not
    // outlive it.
    if (auto* r = dynamic_cast<pack_records*>(&s)) return r->inner();
    return s;
}

std::unique_ptr<storage_port> records_of(std::string_view pack_id,
                                         std::unique_ptr<storage_port> inner) {
    if (pack_id.empty() || pack_id == "gyre") return inner;
    return std::make_unique<pack_records>(std::move(inner), std::string(pack_id));
}

} // namespace gyre
