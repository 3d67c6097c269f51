// The professional registration of the users' register: which controls each
// profession opens, the councils, the doctor's speciality, the scanned
// signature and the person responsible for trainings (occupation, background
// and nationality).

#include "UCadUsuarios.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UEscolheArquivo.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

namespace vemo {

namespace {

// The six digits of a CBO code typed through its mask; empty when it is not
// six digits.
QString fDigitosCBO(const QString& sTexto)
{
    QString d = sTexto;
    d.removeIf([](QChar c) { return !c.isDigit(); });
    return d.size() == 6 ? d : QString();
}

// Double-click and the Delete key of the signature picture.
class FiltroAssinatura : public QObject {
public:
    FiltroAssinatura(QObject* Dono, std::function<void()> pDuplo, std::function<void()> pApaga)
        : QObject(Dono), m_duplo(std::move(pDuplo)), m_apaga(std::move(pApaga))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* imagem = static_cast<QWidget*>(watched);
        if (!imagem->isEnabled())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonDblClick) {
            Guard(m_duplo);
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            Guard(m_apaga);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_duplo;
    std::function<void()> m_apaga;
};

ClientDataSet* fLista(QObject* Dono, const char* sNome)
{
    auto* cds = new ClientDataSet(Dono);
    cds->setObjectName(QString::fromLatin1(sNome));
    return cds;
}

} // namespace

TFrmCadUsuarios::Profissao* TFrmCadUsuarios::fProfissao(const char* sFlag)
{
    for (Profissao& p : Profissoes) {
        if (qstrcmp(p.flag, sFlag) == 0)
            return &p;
    }
    return nullptr;
}

void TFrmCadUsuarios::pCriaProfissional(QWidget* Gb, QGridLayout* Grade, int iLinha)
{
    // The doctor's council, speciality and coordinator flag beside "Médico".
    CmbideOC = MakeNamed<DBIndexComboBox>(Gb, "CmbideOC");
    CmbideOC->addItems({QStringLiteral("CRM"), QStringLiteral("CRO"), QStringLiteral("RMS")});
    CmbideOC->SetOffset(1);
    CmbideOC->setDataSource(DsProf_Cfg);
    CmbideOC->setDataField(QStringLiteral("ideOC"));
    Grade->addWidget(CmbideOC, 1, 3);
    CdsEspecialidades = fLista(this, "CdsEspecialidades");
    CmbEspecialidade = MakeNamed<DBLookupComboBox>(Gb, "CmbEspecialidade");
    CmbEspecialidade->SetListDataSet(CdsEspecialidades);
    CmbEspecialidade->SetKeyField(QStringLiteral("ID_Especialidade"));
    CmbEspecialidade->SetListField(QStringLiteral("Descricao"));
    CmbEspecialidade->setDataSource(DsProf_Cfg);
    CmbEspecialidade->setDataField(QStringLiteral("ID_Especialidade"));
    pListaEscolha(CmbEspecialidade, [this] {
        pRetornaDataSetServer(CdsEspecialidades,
                              QStringLiteral("SELECT CAST(ID_Especialidade AS SMALLINT) AS ID_Especialidade, Descricao"
                                             " FROM Especialidades WHERE ID_Especialidade <> 2 ORDER BY Descricao"));
    });
    Grade->addWidget(CmbEspecialidade, 1, 4);
    DBCkbMed_Coordenador = MakeNamed<DBCheckBox>(Gb, "DBCkbMed_Coordenador");
    DBCkbMed_Coordenador->setText(QStringLiteral(" Coordenador(a)"));
    DBCkbMed_Coordenador->setDataSource(DsProf_Cfg);
    DBCkbMed_Coordenador->setDataField(QStringLiteral("Med_Coordenador"));
    Grade->addWidget(DBCkbMed_Coordenador, 1, 5);
    // The engineer's council beside "Engenheiro de Segurança do Trabalho".
    CmbideOCSeg = MakeNamed<DBIndexComboBox>(Gb, "CmbideOCSeg");
    CmbideOCSeg->addItems({QStringLiteral("CREA"), QStringLiteral("CAU")});
    CmbideOCSeg->SetOffset(1);
    CmbideOCSeg->setDataSource(DsProf_Cfg);
    CmbideOCSeg->setDataField(QStringLiteral("ideOCSeg"));
    Grade->addWidget(CmbideOCSeg, 2, 3);
    // The doctor's specialist registration.
    Grade->addWidget(MakeLabel(Gb, "LbMed_NroRegistro", QStringLiteral("Número RQE")), iLinha, 0);
    DBEdMed_NroRegistro = MakeNamed<DBEdit>(Gb, "DBEdMed_NroRegistro");
    DBEdMed_NroRegistro->setDataSource(DsProf_Cfg);
    DBEdMed_NroRegistro->setDataField(QStringLiteral("Med_NroRegistro"));
    Grade->addWidget(DBEdMed_NroRegistro, iLinha, 1);
    DBEdUF_NroRegistro = MakeNamed<DBEdit>(Gb, "DBEdUF_NroRegistro");
    DBEdUF_NroRegistro->setDataSource(DsProf_Cfg);
    DBEdUF_NroRegistro->setDataField(QStringLiteral("UF_NroRegistro"));
    DBEdUF_NroRegistro->setMaximumWidth(50);
    Grade->addWidget(DBEdUF_NroRegistro, iLinha, 2);

    // The scanned signature printed on documents.
    DBCkbAssinatura = MakeNamed<DBCheckBox>(Gb, "DBCkbAssinatura");
    DBCkbAssinatura->setText(QStringLiteral("Usar Assinatura Escaneada"));
    DBCkbAssinatura->setDataSource(DsProf_Cfg);
    DBCkbAssinatura->setDataField(QStringLiteral("Assinatura"));
    Grade->addWidget(DBCkbAssinatura, 3, 3, 1, 3);
    ImgAssinatura = MakeNamed<DBImage>(Gb, "ImgAssinatura");
    ImgAssinatura->setDataSource(DsProf_Cfg);
    ImgAssinatura->setDataField(QStringLiteral("Img_Assinatura"));
    ImgAssinatura->setToolTip(QStringLiteral("Tamanho 276 x 92"));
    ImgAssinatura->setFixedSize(276, 92);
    ImgAssinatura->setFocusPolicy(Qt::ClickFocus);
    ImgAssinatura->setAutoFillBackground(true);
    ImgAssinatura->installEventFilter(new FiltroAssinatura(
        ImgAssinatura, [this] { ImgAssinaturaDblClick(); },
        [this] {
            if (!CdsProf_Cfg->IsEditing())
                CdsProf_Cfg->Edit();
            CdsProf_Cfg->FieldByName(QStringLiteral("Img_Assinatura"))->Clear();
        }));
    Grade->addWidget(ImgAssinatura, 4, 3, 4, 3);

    // The person responsible for trainings and capacitation.
    DBCkbindTreiCapProf = MakeNamed<DBCheckBox>(Gb, "DBCkbindTreiCapProf");
    DBCkbindTreiCapProf->setText(QStringLiteral("Profissional Responsável por Treinamento e Capacitação"));
    DBCkbindTreiCapProf->setDataSource(DsPess_Fisica);
    DBCkbindTreiCapProf->setDataField(QStringLiteral("indTreiCapProf"));
    Grade->addWidget(DBCkbindTreiCapProf, iLinha + 1, 0, 1, 3);
    GbFormacao = MakeNamed<QGroupBox>(Gb, "GbFormacao");
    GbFormacao->setTitle(QStringLiteral("Formação do Profissional"));
    auto* formacao = new QGridLayout(GbFormacao);
    formacao->addWidget(MakeLabel(GbFormacao, "LbCod_CBO", QStringLiteral("CBO")), 0, 0);
    EdCod_CBO = MakeNamed<QLineEdit>(GbFormacao, "EdCod_CBO");
    EdCod_CBO->setInputMask(QStringLiteral("9999-99"));
    EdCod_CBO->setMaximumWidth(90);
    formacao->addWidget(EdCod_CBO, 1, 0);
    LbNom_Ocup = MakeNamed<QLabel>(GbFormacao, "LbNom_Ocup");
    formacao->addWidget(LbNom_Ocup, 1, 1);
    LbPesquisarCBO = MakeNamed<QLabel>(GbFormacao, "LbPesquisarCBO");
    LbPesquisarCBO->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    formacao->addWidget(LbPesquisarCBO, 1, 2);
    formacao->addWidget(MakeLabel(GbFormacao, "LbformProf",
                                  QStringLiteral("Formação do Profissional Responsável pelo Treinamento/Capacitação "
                                                 "(seja acadêmica, prática ou outra forma)")),
                        2, 0, 1, 3);
    DBMemoformProf = MakeNamed<DBMemo>(GbFormacao, "DBMemoformProf");
    DBMemoformProf->setDataSource(DsPess_Obs);
    DBMemoformProf->setDataField(QStringLiteral("formProf"));
    DBMemoformProf->setMaximumHeight(60);
    formacao->addWidget(DBMemoformProf, 3, 0, 1, 3);
    formacao->setColumnStretch(1, 1);
    Grade->addWidget(GbFormacao, iLinha + 2, 0, 1, 6);

    ConnectGuarded(DBCkbProfissional, &QCheckBox::clicked, this, [this] { pHabProfissional(true); });
    for (const Profissao& p : Profissoes)
        ConnectGuarded(p.Ckb, &QCheckBox::clicked, this, [this] { pHabProfissional(false); });
    ConnectGuarded(CmbideOCSeg, &QComboBox::currentIndexChanged, this, [this] { pRotuloEngenheiro(); });
    ConnectGuarded(DBCkbAssinatura, &QCheckBox::toggled, this, [this] { pHabAssinatura(); });
    ConnectGuarded(DBCkbindTreiCapProf, &QCheckBox::toggled, this,
                   [this](bool bMarcado) { GbFormacao->setVisible(bMarcado); });
    ConnectGuarded(EdCod_CBO, &QLineEdit::editingFinished, this, [this] { pSaiCBO(); });
    ConnectGuarded(LbPesquisarCBO, &QLabel::linkActivated, this, [this] { LbPesquisarCBOClick(); });
}

void TFrmCadUsuarios::pCriaNacionalidade(QWidget* Pagina, QGridLayout* Grade, int iLinha, int iColuna)
{
    Grade->addWidget(MakeLabel(Pagina, "LbCod_Pais", QStringLiteral("Nacionalidade (País)")), iLinha, iColuna);
    CdsPaises = fLista(this, "CdsPaises");
    CmbCod_Pais = MakeNamed<DBLookupComboBox>(Pagina, "CmbCod_Pais");
    CmbCod_Pais->SetListDataSet(CdsPaises);
    CmbCod_Pais->SetKeyField(QStringLiteral("Cod_Pais"));
    CmbCod_Pais->SetListField(QStringLiteral("Dsc_Pais"));
    CmbCod_Pais->setDataSource(DsPess_Fisica);
    CmbCod_Pais->setDataField(QStringLiteral("Cod_Pais"));
    pListaEscolha(CmbCod_Pais, [this] {
        pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises ORDER BY Descricao"));
    });
    Grade->addWidget(CmbCod_Pais, iLinha + 1, iColuna);
}

void TFrmCadUsuarios::pMostraProfissional()
{
    // The lists hold only the current values until they are dropped down.
    const Field* especialidade = CdsProf_Cfg->FindField(QStringLiteral("ID_Especialidade"));
    pRetornaDataSetServer(CdsEspecialidades,
                          QStringLiteral("SELECT CAST(ID_Especialidade AS SMALLINT) AS ID_Especialidade, Descricao"
                                         " FROM Especialidades WHERE ID_Especialidade = %1")
                              .arg(especialidade && !especialidade->IsNull() ? especialidade->AsInteger() : -1));
    const Field* pais = CdsPess_Fisica->FindField(QStringLiteral("Cod_Pais"));
    pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises WHERE Cod_Pais = %1")
                                         .arg(pais && !pais->IsNull() ? pais->AsInteger() : -1));
    // The stored occupation as its code and name.
    const Field* cbo = CdsPess_Fisica->FindField(QStringLiteral("ID_CBO"));
    EdCod_CBO->clear();
    LbNom_Ocup->clear();
    if (cbo && !cbo->IsNull() && cbo->AsInteger() > 0) {
        ClientDataSet achado;
        pRetornaDataSetServer(&achado, QStringLiteral("SELECT C.Cod_CBO, C.Nom_Ocup FROM CBO_Ocupacoes C WHERE C.ID_CBO = %1")
                                           .arg(cbo->AsInteger()));
        if (!achado.IsEmpty()) {
            EdCod_CBO->setText(achado.FieldByName(QStringLiteral("Cod_CBO"))->AsString());
            LbNom_Ocup->setText(achado.FieldByName(QStringLiteral("Nom_Ocup"))->AsString());
        }
    }
    m_cboLembrado = fDigitosCBO(EdCod_CBO->text());
    const Field* treinamento = CdsPess_Fisica->FindField(QStringLiteral("indTreiCapProf"));
    GbFormacao->setVisible(treinamento && !treinamento->IsNull() && treinamento->AsInteger() == 0);
    pRotuloEngenheiro();
    pHabProfissional(false);
}

void TFrmCadUsuarios::pRotuloEngenheiro()
{
    if (Profissao* eng = fProfissao("Eng_Seguranca"))
        eng->Nro->setPlaceholderText(QStringLiteral("Número ") + CmbideOCSeg->currentText());
}

void TFrmCadUsuarios::pHabProfissional(bool bClique)
{
    const bool profissional = DBCkbProfissional->isChecked();
    // Unticking the box clears every profession (the numbers stay stored).
    if (bClique && !profissional && Cadastro()->IsEditing() && CdsProf_Cfg->Active()) {
        if (!CdsProf_Cfg->IsEditing())
            CdsProf_Cfg->Edit();
        for (const char* flag : {"Medico", "Med_Coordenador", "Eng_Seguranca", "Eng_Ambiental", "Tecnologo_Seg",
                                 "Tec_Seguranca", "Fonoaudiologo", "Ergonomista", "Bombeiro", "Enf_Trabalho"})
            CdsProf_Cfg->FieldByName(QString::fromLatin1(flag))->SetAsInteger(1);
    }
    const auto marcado = [&](const char* flag) {
        const Profissao* p = fProfissao(flag);
        return profissional && p && p->Ckb->isChecked();
    };
    for (Profissao& p : Profissoes) {
        p.Ckb->setEnabled(profissional);
        pHabDBEdit(p.Nro, marcado(p.flag));
        if (p.UF)
            pHabDBEdit(p.UF, marcado(p.flag));
    }
    const bool medico = marcado("Medico");
    for (QWidget* w : {static_cast<QWidget*>(CmbideOC), static_cast<QWidget*>(CmbEspecialidade),
                       static_cast<QWidget*>(DBCkbMed_Coordenador)})
        w->setEnabled(medico);
    pHabDBEdit(DBEdMed_NroRegistro, medico);
    pHabDBEdit(DBEdUF_NroRegistro, medico);
    CmbideOCSeg->setEnabled(marcado("Eng_Seguranca"));
    // The CRQ number serves the safety engineer, the environmental engineer
    // and the safety technologist.
    if (Profissao* crq = fProfissao("Tecnologo_Seg"))
        pHabDBEdit(crq->Nro, marcado("Eng_Seguranca") || marcado("Eng_Ambiental") || marcado("Tecnologo_Seg"));
    DBCkbAssinatura->setEnabled(profissional);
    pHabAssinatura();
    pPaginasVisiveis();
}

void TFrmCadUsuarios::pHabAssinatura()
{
    // The picture is usable (window colour) while the scanned signature is used.
    const bool usar = DBCkbAssinatura->isEnabled() && DBCkbAssinatura->isChecked();
    ImgAssinatura->setEnabled(usar);
    QPalette paleta = ImgAssinatura->palette();
    paleta.setColor(QPalette::Window, usar ? paleta.color(QPalette::Base) : QColor(Qt::lightGray));
    ImgAssinatura->setPalette(paleta);
}

void TFrmCadUsuarios::ImgAssinaturaDblClick()
{
    const QString arquivo = fEscolheArquivo(this, QStringLiteral("Capturar Imagem"), QStringLiteral("All (*.bmp)"));
    if (arquivo.isEmpty())
        return;
    if (QImage(arquivo).isNull()) {
        MsgBox(QStringLiteral("Arquivo com formato inválido!"));
        return;
    }
    ImgAssinatura->LoadFromFile(arquivo);
}

void TFrmCadUsuarios::pSaiCBO()
{
    const QString codigo = fDigitosCBO(EdCod_CBO->text());
    if (codigo == m_cboLembrado)
        return;
    if (EdCod_CBO->text().remove(u'-').trimmed().isEmpty()) {
        LbNom_Ocup->clear();
        if (!CdsPess_Fisica->IsEditing())
            CdsPess_Fisica->Edit();
        CdsPess_Fisica->FieldByName(QStringLiteral("ID_CBO"))->Clear();
        m_cboLembrado.clear();
        return;
    }
    // Only six digits are looked up: the code goes into the statement as digits.
    ClientDataSet achado;
    if (!codigo.isEmpty()) {
        pRetornaDataSetServer(&achado, QStringLiteral("SELECT C.ID_CBO, C.Nom_Ocup FROM CBO_Ocupacoes C"
                                                      " WHERE C.Cod_CBO = '%1'")
                                           .arg(codigo));
    }
    if (codigo.isEmpty() || achado.IsEmpty()) {
        EdCod_CBO->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    if (!CdsPess_Fisica->IsEditing())
        CdsPess_Fisica->Edit();
    CdsPess_Fisica->FieldByName(QStringLiteral("ID_CBO"))->SetAsInteger(achado.FieldByName(QStringLiteral("ID_CBO"))->AsInteger());
    LbNom_Ocup->setText(achado.FieldByName(QStringLiteral("Nom_Ocup"))->AsString());
    m_cboLembrado = codigo;
}

void TFrmCadUsuarios::LbPesquisarCBOClick()
{
    ClientDataSet* cbo = DM1->CdsCBO_Ocupacoes;
    const auto fecha = qScopeGuard([cbo] { cbo->Close(); });
    if (fPesquisar(3, cbo, {}, QStringLiteral("Descrição"), QStringLiteral("CBO Classificação Brasileira de Ocupaçôes"),
                   0, 1, 1)
        != mrOk)
        Abort();
    EdCod_CBO->setText(cbo->FieldByName(QStringLiteral("Cod_CBO"))->AsString());
    pSaiCBO();
}

} // namespace vemo
