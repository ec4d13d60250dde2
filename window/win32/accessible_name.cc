#include "window/win32/accessible_name.h"

// WIN32_LEAN_AND_MEAN leaves COM out of windows.h.
#include <ole2.h>
#include <oleacc.h>

#include <atomic>
#include <new>
#include <string>

namespace cmdgen::win32 {
namespace {

// The interfaces' identifiers are taken with __uuidof: MinGW's oleacc import
// library names IID_IAccessible too, as a function of the DLL, and a program
// linked with it first would take the address of that function's thunk.

// Where the control keeps the procedure that NamedControlProcedure hands every
// other message, and its name.
constexpr char kOwnProcedure[] = "cmdgen.accessible-procedure";
constexpr char kNameProperty[] = "cmdgen.accessible-name";

std::wstring Utf8ToWide(std::string_view utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's standard accessible object of a control with another name:
// every call but the name of the control itself goes to the standard object,
// so that role, state, value, place and keyboard shortcut stay the system's.
// IOleWindow is its own too, so that WindowFromAccessibleObject finds the
// control rather than its parent.
class NamedAccessible final : public IAccessible, public IOleWindow {
 public:
  // Takes over the caller's reference to `standard` and the string `name`:
  // a client may keep the object after the control is gone.
  NamedAccessible(HWND control, IAccessible* standard, BSTR name)
      : control_(control), standard_(standard), name_(name) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
        IsEqualIID(iid, __uuidof(IAccessible))) {
      *object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(iid, __uuidof(IOleWindow))) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = control_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong_argument) override {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong_argument);
  }

  // IAccessible: the name, and the rest as the standard object has it.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    if (name == nullptr) return E_INVALIDARG;
    *name = SysAllocStringLen(name_, SysStringLen(name_));
    return *name == nullptr ? E_OUTOFMEMORY : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  // The name is the label's and cannot be changed from outside.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() {
    standard_->Release();
    SysFreeString(name_);
  }

  HWND control_;
  IAccessible* standard_;
  BSTR name_;
  std::atomic<ULONG> references_{1};
};

// The answer to WM_GETOBJECT for the control itself, or 0 when the standard
// object cannot be made, so that the system makes its own.
LRESULT AnswerGetObject(HWND control, WPARAM flags, const std::wstring& name) {
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard)))) {
    return 0;
  }
  const BSTR copy = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
  auto* named =
      copy == nullptr ? nullptr : new (std::nothrow) NamedAccessible(control, standard, copy);
  if (named == nullptr) {
    SysFreeString(copy);
    standard->Release();
    return 0;
  }
  // LresultFromObject holds a reference of its own until the caller takes
  // the object; a failure gives a negative HRESULT, which asks for the
  // default object too.
  const LRESULT result =
      LresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(named));
  named->Release();
  return result < 0 ? 0 : result;
}

LRESULT CALLBACK NamedControlProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto own = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kOwnProcedure));
  auto* name = static_cast<std::wstring*>(GetPropA(hwnd, kNameProperty));
  // The object identifier is a 32-bit value, whichever way the system
  // widened it into the parameter.
  if (message == WM_GETOBJECT && name != nullptr &&
      static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
    if (const LRESULT answer = AnswerGetObject(hwnd, wparam, *name); answer != 0) return answer;
  }
  if (message == WM_NCDESTROY) {
    RemovePropA(hwnd, kOwnProcedure);
    RemovePropA(hwnd, kNameProperty);
    delete name;
  }
  return CallWindowProcA(own, hwnd, message, wparam, lparam);
}

}  // namespace

bool NameForScreenReaders(HWND control, std::string_view name) {
  auto* wide = new (std::nothrow) std::wstring;
  if (wide == nullptr) return false;
  try {
    *wide = Utf8ToWide(name);
  } catch (const std::bad_alloc&) {
    delete wide;
    return false;
  }
  if (!SetPropA(control, kNameProperty, wide)) {
    delete wide;
    return false;
  }
  // The control's own procedure is kept before this one takes over, so that
  // no message finds it missing.
  if (!SetPropA(control, kOwnProcedure,
                reinterpret_cast<HANDLE>(GetWindowLongPtrA(control, GWLP_WNDPROC)))) {
    RemovePropA(control, kNameProperty);
    delete wide;
    return false;
  }
  SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NamedControlProcedure));
  return true;
}

}  // namespace cmdgen::win32
