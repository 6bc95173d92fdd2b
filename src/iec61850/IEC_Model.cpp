#include "IEC_Model.h"

#include "Scl_Decoder.h"

namespace {

// Pre-order over a list of attributes and their sub-attributes.
const TIEC_DA* Find_DA_In(const std::vector<TIEC_DA>& list, const QString& name)
{
    for (const TIEC_DA& a : list) {
        if (a.Name() == name)
            return &a;
        if (const TIEC_DA* found = Find_DA_In(a.List_DA(), name))
            return found;
    }
    return nullptr;
}

const TIEC_DA* First_Leaf(const std::vector<TIEC_DA>& list)
{
    if (list.empty())
        return nullptr;
    const TIEC_DA* a = &list.front();
    while (!a->List_DA().empty())
        a = &a->List_DA().front();
    return a;
}

const TIEC_DO* Find_DO_In(const std::vector<TIEC_DO>& list, const QString& name)
{
    for (const TIEC_DO& d : list) {
        if (d.Name() == name)
            return &d;
        if (const TIEC_DO* found = Find_DO_In(d.List_DO(), name))
            return found;
    }
    return nullptr;
}

}  // namespace

const TIEC_DA* TIEC_DA::Find_DA(const QString& DA_Name) const
{
    return Find_DA_In(fList_DA, DA_Name);
}

const TIEC_DA* TIEC_DA::Find_First_DA() const
{
    return First_Leaf(fList_DA);
}

const TIEC_DO* TIEC_DO::Find_DO(const QString& DO_Name) const
{
    return Find_DO_In(fList_DO, DO_Name);
}

const TIEC_DA* TIEC_DO::Find_DA(const QString& DA_Name) const
{
    return Find_DA_In(fList_DA, DA_Name);
}

const TIEC_DA* TIEC_DO::Find_First_DA() const
{
    return First_Leaf(fList_DA);
}

const TIEC_DO* TIEC_LN::Find_DO(const QString& DO_Name) const
{
    return Find_DO_In(fList_DO, DO_Name);
}

const TIEC_LN* TIEC_LDevice::Find_LN(const QString& LN_Class) const
{
    for (const TIEC_LN& ln : fList_LN)
        if (ln.lnClass() == LN_Class)
            return &ln;
    return nullptr;
}

TIEC_Device::TIEC_Device(const QString& FileName_icd, const QString& IED_Name)
{
    TScl_Decoder::Decode_File(*this, FileName_icd, IED_Name);
}

const TIEC_LDevice* TIEC_Device::Find_LDevice(const QString& LD_Name) const
{
    for (const TIEC_LDevice& ld : fList_LDevice)
        if (ld.Name() == LD_Name)
            return &ld;
    return nullptr;
}
