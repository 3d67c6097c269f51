#include "UGoogleMaps.h"

#include "UArquivos.h"
#include "UCEP.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace vemo {

namespace {


QString enderecoServicoMapa()
{
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    QString base = settings.value(QStringLiteral("Mapa/Endereco"), QStringLiteral("https://www.google.com")).toString();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

} // namespace

TFrmGoogleMaps::TFrmGoogleMaps(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmGoogleMaps"));
    SetCaption(QStringLiteral("Mapa"));
    setWindowState(Qt::WindowMaximized);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_Topo"));
    Image_Icone_Q5 = MakeNamed<QLabel>(panel, "Image_Icone_Q5");
    EdEndereco = MakeNamed<QLineEdit>(panel, "EdEndereco");
    EdEnd_Nro = MakeNamed<QLineEdit>(panel, "EdEnd_Nro");
    EdCidade = MakeNamed<QLineEdit>(panel, "EdCidade");
    CmbUF = MakeNamed<QComboBox>(panel, "CmbUF");
    CmbUF->addItems(UFs());
    CmbUF->setCurrentIndex(-1);
    pIgnoraDigitacao(CmbUF);
    MaskEdCEP = MakeNamed<MaskEdit>(panel, "MaskEdCEP");
    MaskEdCEP->SetEditMask(QStringLiteral("99999-999;0; "));
    MaskEdCEP->installEventFilter(this);
    BtnPesquisaMap = MakeButton(panel, "BtnPesquisaMap", QStringLiteral("Pesquisa no Mapa"));
    ConnectGuarded(BtnPesquisaMap, &QPushButton::clicked, this, [this] { BtnPesquisaMapClick(); });

    auto* grid = new QGridLayout(panel);
    grid->addWidget(Image_Icone_Q5, 0, 0, 2, 1);
    const QList<QPair<QString, QWidget*>> campos = {
        {QStringLiteral("Endereço"), EdEndereco}, {QStringLiteral("Número"), EdEnd_Nro},
        {QStringLiteral("Cidade"), EdCidade},     {QStringLiteral("UF"), CmbUF},
        {QStringLiteral("CEP"), MaskEdCEP},
    };
    int column = 1;
    for (const auto& [text, control] : campos) {
        auto* rotulo = new QLabel(text, panel);
        rotulo->setBuddy(control);
        grid->addWidget(rotulo, 0, column);
        grid->addWidget(control, 1, column);
        ++column;
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->addWidget(BtnPesquisaMap, 1, column);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addStretch(1);
}

QStringList TFrmGoogleMaps::UFs()
{
    return {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"),
            QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
            QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MT"), QStringLiteral("MS"),
            QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"),
            QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
            QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"),
            QStringLiteral("SP"), QStringLiteral("SE"), QStringLiteral("TO")};
}

QString TFrmGoogleMaps::TextoPesquisa() const
{
    QStringList partes;
    for (const QString& parte :
         {EdCidade->text(), CmbUF->currentText(), EdEndereco->text(), EdEnd_Nro->text(), MaskEdCEP->Text()}) {
        if (!parte.isEmpty())
            partes << parte;
    }
    return partes.join(u',');
}

QUrl TFrmGoogleMaps::EnderecoMapa() const
{
    QUrl url(enderecoServicoMapa() + QStringLiteral("/maps"));
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(TextoPesquisa())));
    return url;
}

void TFrmGoogleMaps::FormShow()
{
    CursorEspera cursor;
    LoadPNGImage(QStringLiteral("PngIcone_Q5"), Image_Icone_Q5);
    BtnPesquisaMapClick();
}

void TFrmGoogleMaps::BtnPesquisaMapClick()
{
    const QUrl url = EnderecoMapa();
    SetCaption(url.toDisplayString());
    QDesktopServices::openUrl(url);
}

void TFrmGoogleMaps::MaskEdCEPExit()
{
    const QString cep = MaskEdCEP->Text();
    if (cep.size() != 8)
        return;
    fConsultaCEPServer(cep, [this](ClientDataSet& cds) {
        EdEndereco->setText(cds.FieldByName(QStringLiteral("Logradouro"))->AsString());
        EdCidade->setText(cds.FieldByName(QStringLiteral("Nome_Municipio"))->AsString());
        CmbUF->setCurrentText(cds.FieldByName(QStringLiteral("UF"))->AsString());
    });
}

bool TFrmGoogleMaps::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MaskEdCEP) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Out and back in: leaving the field runs its look-up.
                focusNextChild();
                MaskEdCEP->setFocus(Qt::OtherFocusReason);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window or a popup taking the focus does not leave the field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                Guard([this] { MaskEdCEPExit(); });
        }
    }
    return FormBase::eventFilter(watched, event);
}

void pAbreMapa(QWidget* Pai, const QString& sCidade, const QString& sUF, const QString& sEndereco,
               const QString& sNumero, const QString& sCep)
{
    TFrmGoogleMaps mapa(Pai);
    mapa.EdCidade->setText(sCidade);
    mapa.CmbUF->setCurrentText(sUF);
    mapa.EdEndereco->setText(sEndereco);
    mapa.EdEnd_Nro->setText(sNumero);
    mapa.MaskEdCEP->SetText(sCep);
    ShowModal(&mapa);
}

} // namespace vemo

#include "moc_UGoogleMaps.cpp"
