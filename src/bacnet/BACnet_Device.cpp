/*
 * Builds the device's BACnet instance and name from parameter values, choosing the MS/TP or the IP
 * element pair by BACnet_Type.
 */
#include "BACnet_Device.h"

#include "Number_Text.h"

TBACnet_Device_Identity BACnet_Device_Identity(const TParGen& values)
{
    using E = TParGen_Element;
    TBACnet_Device_Identity id;
    const int type = values.Int(E::BACnet_Type);
    if (type != BACnet_Type_IP && type != BACnet_Type_MSTP)
        return id;
    const bool mstp = type == BACnet_Type_MSTP;
    id.Instance_Element = mstp ? E::BACnet_Ser_DEV_IDE : E::BACnet_DEV_IDE;
    id.Name_Element = mstp ? E::BACnet_Ser_NAME_STA : E::BACnet_NAME_STA;
    // A negative integer is kept as its low 32 bits, as every u32 field is.
    id.Instance = static_cast<uint32_t>(values.Int(id.Instance_Element));
    int v = 0;
    // True only when the element is present and its text parses as an integer; a reader default
    // does not count.
    id.Instance_From_File = values.Found(id.Instance_Element) && Str_To_Int(values.Text(id.Instance_Element), v);
    id.Name = values.Text(id.Name_Element);
    return id;
}
