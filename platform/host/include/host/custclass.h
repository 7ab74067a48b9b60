/* Window class names of the host's custom controls, registered by host.dll for every module.
   Plain C preprocessor text, so that a module's .rc dialog template can name them:
       CONTROL "", IDC_SPIN, HOST_SPINNER_CLASS, 0x0, 60, 10, 7, 10 */
#pragma once

#define HOST_SPINNER_CLASS "HostSpinner"
#define HOST_CUSTEDIT_CLASS "HostEdit"
#define HOST_CUSTBUTTON_CLASS "HostButton"
#define HOST_COLORSWATCH_CLASS "HostColorSwatch"
