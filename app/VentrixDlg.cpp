#include "app/VentrixDlg.h"

#include <cstdio>

#include "app/DownloadWorker.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/DeviceHolders.h"
#include "platform/serial/PortMap.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"

namespace {

// The bar's name for a screen reader; its template text is no name.
constexpr char kProgressName[] = "Download progress";

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CVentrixDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_DOWNLOAD, OnDownload)
END_MESSAGE_MAP()
// clang-format on

CVentrixDlg::CVentrixDlg(CWnd* pParent)
    : CDialog(IDD_VENTRIX_DIALOG, pParent), m_hAppIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

void CVentrixDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CVentrixDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    appendAboutEntry();
    SetIcon(m_hAppIcon, TRUE);
    SetIcon(m_hAppIcon, FALSE);

    auto* progress = static_cast<CProgressCtrl*>(AfxGetMainWnd()->GetDlgItem(IDC_PROGRESS));
    progress->SetRange(1, 100);
    progress->SetPos(0);
    ventrix::SetAccessibleName(*progress, kProgressName);
    fillPortList();
    return TRUE;  // the focus goes to the first tab stop, Download
}

void CVentrixDlg::appendAboutEntry() {
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu == nullptr) return;
    CString strAboutMenu;
    strAboutMenu.LoadString(IDS_ABOUTBOX);
    if (strAboutMenu.IsEmpty()) return;
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
}

// "COM1" always, then every port that opens, each closed again at once;
// nothing is sent to a port. Index 1, the unconditional "COM1", ends selected.
// Another program's open ports are looked for once for all of them.
void CVentrixDlg::fillPortList() {
    auto* ports = static_cast<CComboBox*>(AfxGetMainWnd()->GetDlgItem(IDC_PORT_LIST));
    ventrix::HolderSnapshot holders;
    ports->AddString("COM1");
    for (int n = ventrix::kFirstComPort; n <= ventrix::kLastComPort; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "COM%d", n);
        HANDLE port =
            CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (port != INVALID_HANDLE_VALUE) {
            ports->AddString(name);
            CloseHandle(port);
        }
        ports->SetCurSel(1);
    }
}

void CVentrixDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutBox dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

// The shell draws minimized windows itself on Linux; the icon branch is what a
// minimized window's paint would draw: the icon centred in the client area.
void CVentrixDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        int cxIcon = GetSystemMetrics(SM_CXICON);
        int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        int x = (rect.Width() - cxIcon + 1) / 2;
        int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hAppIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CVentrixDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hAppIcon); }

// Download stays disabled until the job's last step enables it, so one job
// runs at a time. Nothing waits for the thread. The bar forgets how the last
// job ended (its red and its description) when the next one starts.
void CVentrixDlg::OnDownload() {
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS));
    progress->SetState(PBST_NORMAL);
    ventrix::SetDescription(*progress, "");
    GetDlgItem(IDC_DOWNLOAD)->EnableWindow(FALSE);
    AfxBeginThread(ventrix::DownloadWorker, GetSafeHwnd(), THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
}

// clang-format off
BEGIN_MESSAGE_MAP(CAboutBox, CDialog)
END_MESSAGE_MAP()
// clang-format on

CAboutBox::CAboutBox() : CDialog(IDD_ABOUTBOX) {}

void CAboutBox::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
