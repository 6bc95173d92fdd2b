/*
 * Implements the look-ups and derived texts of the IED model. Attributes and data objects keep
 * only a parent pointer and a top flag. FC and Reference therefore climb through fUp, casting it
 * to an attribute while below the top and to a data object or logical node past it. Searches over
 * sub-attributes and sub-objects run pre-order through recursive helpers and return the first
 * match or nullptr. Device-level look-ups scan their vectors in order.
 */
#include "IEC_Model.h"

#include <QVarLengthArray>

namespace {

// Pre-order over a list of attributes and their sub-attributes.
const TIEC_DA* Find_DA_In(std::span<const TIEC_DA> list, const QString& name)
{
    // The recursion visits an item and its whole subtree before the next sibling, so a nested name
    // wins over a later sibling with the same name.
    for (const TIEC_DA& a : list) {
        if (a.Name() == name)
            return &a;
        if (const TIEC_DA* found = Find_DA_In(a.List_DA(), name))
            return found;
    }
    return nullptr;
}

const TIEC_DA* First_Leaf(std::span<const TIEC_DA> list)
{
    if (list.empty())
        return nullptr;
    const TIEC_DA* a = &list.front();
    // This follows first children only, giving the leaf at the end of the first attribute's first
    // branch.
    while (!a->List_DA().empty())
        a = &a->List_DA().front();
    return a;
}

const TIEC_DO* Find_DO_In(std::span<const TIEC_DO> list, const QString& name)
{
    for (const TIEC_DO& d : list) {
        if (d.Name() == name)
            return &d;
        if (const TIEC_DO* found = Find_DO_In(d.List_DO(), name))
            return found;
    }
    return nullptr;
}

} // namespace

// These are shared empty sentinels, so fDef, fName and a placeholder's bType are never null.
const TIEC_DA_Def TIEC_DA::No_Def;
const QString TIEC_DO::No_Name;
const QString TIEC_DataSet_Member::No_bType;

const QString& TIEC_DA::FC() const noexcept
{
    // Has_FC is checked before fTop, so a top attribute's own fc counts; when the top is reached
    // without one, the empty No_Name is returned.
    for (const TIEC_DA* a = this;; a = static_cast<const TIEC_DA*>(a->fUp)) {
        if (a->fDef->Has_FC)
            return a->fDef->FC;
        if (a->fTop)
            return TIEC_DO::No_Name;
    }
}

QString TIEC_DA::Reference() const
{
    // Logical device + "/" + prefix + lnClass + inst, then "." and a name for
    // every data object and attribute down to this one.
    QVarLengthArray<const QString*, 24> names;
    const TIEC_DA* a = this;
    // Names are collected leaf-first: for "E1LD0/MMXU1.TotW.mag.f" the list becomes f, mag, TotW
    // before the head is added.
    for (; !a->fTop; a = static_cast<const TIEC_DA*>(a->fUp))
        names.append(&a->fDef->Name);
    // The loop stops at the top attribute without adding it, so its name is added here; that
    // attribute's fUp is its data object.
    names.append(&a->fDef->Name);
    const TIEC_DO* d = static_cast<const TIEC_DO*>(a->fUp);
    for (; d && !d->fTop; d = static_cast<const TIEC_DO*>(d->fUp))
        names.append(d->fName);
    if (d)
        names.append(d->fName);
    // Without a data object or logical node, the reference holds only the dotted names.
    const TIEC_LN* ln = d ? static_cast<const TIEC_LN*>(d->fUp) : nullptr;
    const QString* head[5] = {};
    if (ln) {
        static const QString slash(QLatin1Char('/'));
        head[0] = ln->fLD ? &ln->fLD->fReference : nullptr;
        head[1] = &slash;
        head[2] = &ln->fPrefix;
        head[3] = &ln->flnClass;
        head[4] = &ln->fInst;
    }
    // The size starts at the name count, one for each "." written, so the reserve covers the whole
    // text in one allocation.
    qsizetype size = names.size();
    for (const QString* h : head)
        size += h ? h->size() : 0;
    for (const QString* n : names)
        size += n->size();
    QString r;
    r.reserve(size);
    for (const QString* h : head)
        if (h)
            r += *h;
    // Iterating in reverse writes from the data object down to this attribute.
    for (qsizetype i = names.size(); i-- > 0;) {
        r += QLatin1Char('.');
        r += *names[i];
    }
    return r;
}

const TIEC_DA* TIEC_DA::Find_DA(const QString& DA_Name) const
{
    return Find_DA_In(List_DA(), DA_Name);
}

const TIEC_DA* TIEC_DA::Find_First_DA() const
{
    return First_Leaf(List_DA());
}

const TIEC_DO* TIEC_DO::Find_DO(const QString& DO_Name) const
{
    return Find_DO_In(List_DO(), DO_Name);
}

const TIEC_DA* TIEC_DO::Find_DA(const QString& DA_Name) const
{
    return Find_DA_In(List_DA(), DA_Name);
}

const TIEC_DA* TIEC_DO::Find_First_DA() const
{
    return First_Leaf(List_DA());
}

const TIEC_DO* TIEC_LN::Find_DO(const QString& DO_Name) const
{
    return Find_DO_In(List_DO(), DO_Name);
}

const TIEC_LN* TIEC_LDevice::Find_LN(const QString& LN_Class) const
{
    for (const TIEC_LN& ln : fList_LN)
        if (ln.lnClass() == LN_Class)
            return &ln;
    return nullptr;
}

const TIEC_LDevice* TIEC_Device::Find_LDevice(const QString& LD_Name) const
{
    for (const TIEC_LDevice& ld : fList_LDevice)
        if (ld.Name() == LD_Name)
            return &ld;
    return nullptr;
}

const TIEC_AP_Address* TIEC_Device::Server_Address() const
{
    // An access point with an empty IP is passed over; the first one that has an IP is returned.
    for (const TIEC_AP_Address& ap : fList_AP_Address)
        if (!ap.IP.isEmpty())
            return &ap;
    return nullptr;
}

QString TIEC_Device::IP_Address() const
{
    const TIEC_AP_Address* ap = Server_Address();
    return ap ? ap->IP : QString();
}
