// The form library, all of it: what a form unit includes.
#pragma once

#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/Forms.h>
#include <vcl/Graphics.h>
#include <vcl/Published.h>
#include <vcl/StdCtrls.h>
#include <vcl/SysUtils.h>
#include <vcl/System.h>
#include <vcl/Thread.h>
