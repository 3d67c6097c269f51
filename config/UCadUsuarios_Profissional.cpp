// The professional registration of the users' register: which controls each
// profession opens, the councils, the doctor's speciality, the scanned
// signature and the person responsible for trainings (occupation, background
// and nationality).

#include "UCadUsuarios.h"

#include "clients/UControleCBO.h"
#include "core/UControlesCadastro.h"
#include "core/UControlesPessoa.h"
#include "core/UEscolheArquivo.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"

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
#include <QTabWidget>

namespace vemo {

namespace {

// Double-click and the Delete key of the signature picture.
class FiltroAssinatura : public QObject {
public:
    // Dono, the picture, becomes the parent, so the filter is deleted together with the widget it
    // watches.
    FiltroAssinatura(QObject* Dono, std::function<void()> pDuplo, std::function<void()> pApaga)
        : QObject(Dono), m_duplo(std::move(pDuplo)), m_apaga(std::move(pApaga))
    {
    }

protected:
    // Acts only on an enabled picture, so pHabAssinatura also switches these two commands off. The
    // cast is unchecked, so the filter may be installed on widgets only. Returning true consumes
    // the event before the picture's own handling sees it.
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

// Gives a pointer into Profissoes, or nullptr for an unknown flag, which callers have to test. The
// list must not grow while the pointer is held, since an append may move its items.
TFrmCadUsuarios::Profissao* TFrmCadUsuarios::fProfissao(const char* sFlag)
{
    for (Profissao& p : Profissoes) {
        if (qstrcmp(p.flag, sFlag) == 0)
            return &p;
    }
    return nullptr;
}

void TFrmCadUsuarios::pCriaProfissional(QGroupBox* Gb)
{
    auto* caixa = new QGridLayout(Gb);
    caixa->setContentsMargins(6, 2, 6, 4);
    caixa->setVerticalSpacing(2);
    DBCkbProfissional = MakeNamed<DBCheckBox>(Gb, "DBCkbProfissional");
    DBCkbProfissional->setText(QStringLiteral("Profissão Regulamentada - Registro Conselho de Classe"));
    // Of the boxes built here only this one is reversed. The others use 0 for ticked and 1 for not
    // ticked, which is why pHabProfissional writes 1 to clear a profession.
    DBCkbProfissional->SetReversed(true);
    DBCkbProfissional->setDataSource(DsPadrao);
    DBCkbProfissional->setDataField(QStringLiteral("Profissional"));
    caixa->addWidget(DBCkbProfissional, 0, 0);
    // The person responsible for trainings and capacitation.
    DBCkbindTreiCapProf = MakeNamed<DBCheckBox>(Gb, "DBCkbindTreiCapProf");
    DBCkbindTreiCapProf->setText(QStringLiteral("Profissional Responsável por Treinamento e Capacitação"));
    DBCkbindTreiCapProf->setDataSource(DsPess_Fisica);
    DBCkbindTreiCapProf->setDataField(QStringLiteral("indTreiCapProf"));
    caixa->addWidget(DBCkbindTreiCapProf, 0, 1);
    PgcProfissional = MakeNamed<QTabWidget>(Gb, "PgcProfissional");
    caixa->addWidget(PgcProfissional, 1, 0, 1, 2);

    // --- Registro Conselho de Classe: the professions (flags of Prof_Cfg,
    // 0 ticked), each with its council number and state.
    TsRegistro = MakeNamed<QWidget>(PgcProfissional, "TsRegistro");
    PgcProfissional->addTab(TsRegistro, QStringLiteral("Registro Conselho de Classe"));
    auto* Grade = new QGridLayout(TsRegistro);
    Grade->setContentsMargins(6, 4, 6, 4);
    Grade->setVerticalSpacing(2);
    // Each entry gives field names that are also part of the control names: the first makes
    // DBCkbMedico, LbNro_CRM, DBEdNro_CRM and CmbUF_CRM. A null uf leaves the row without a state
    // box. The position is the grid row, and the extra controls of the doctor and the safety
    // engineer are placed on rows 0 and 1 by number, so these two entries have to stay first and
    // second.
    const struct {
        const char* flag;
        const char* texto;
        const char* nro;
        const char* uf;
        const char* rotulo;
    } profissoes[] = {
        {"Medico", "Médico", "Nro_CRM", "UF_CRM", "Número"},
        {"Eng_Seguranca", "Engenheiro de Segurança do Trabalho", "Nro_CREASeg", "UF_CREASeg", "Número CREA"},
        {"Eng_Ambiental", "Engenheiro Ambiental", "Nro_CREAAmb", "UF_CREAAmb", "Número CREA"},
        {"Tec_Seguranca", "Técnico de Segurança do Trabalho", "Nro_SSST", "UF_SSST", "SSST MTE"},
        {"Tecnologo_Seg", "Tecnólogo em Segurança do Trabalho", "Nro_CRQ", nullptr, "Número CRQ"},
        {"Fonoaudiologo", "Fonoaudiólogo", "Nro_CRFa", "UF_CRFa", "Número CRFa"},
        {"Ergonomista", "Ergonomista", "Nro_CREFITO", nullptr, "Número CREFITO"},
        {"Bombeiro", "Bombeiro", "Nro_CNBC", "UF_CNBC", "Número CNBC"},
        {"Enf_Trabalho", "Enfermeiro do Trabalho", "Nro_COREN", "UF_COREN", "COREN"},
    };
    // Each row: the box, the number's caption (always shown), the number and
    // the council's state chosen from the list.
    const auto uf = [this, Grade](const char* sNome, const char* sCampo, int iLinha) {
        auto* c = MakeNamed<DBLookupComboBox>(TsRegistro, sNome);
        c->setDataSource(DsProf_Cfg);
        c->setDataField(QString::fromLatin1(sCampo));
        pListaUF(c);
        Grade->addWidget(c, iLinha, 3);
        return c;
    };
    int iLinha = 0;
    for (const auto& p : profissoes) {
        // The flags are string literals, which outlive the local table, so a pointer to them stays
        // valid after this method returns. UF starts null and stays so where the entry names none;
        // pHabProfissional tests it for that reason.
        Profissao prof{p.flag, MakeNamed<DBCheckBox>(TsRegistro, (QByteArray("DBCkb") + p.flag).constData()),
                       MakeLabel(TsRegistro, (QByteArray("Lb") + p.nro).constData(), QString::fromUtf8(p.rotulo)),
                       MakeNamed<DBEdit>(TsRegistro, (QByteArray("DBEd") + p.nro).constData()), nullptr};
        prof.Ckb->setText(QString::fromUtf8(p.texto));
        prof.Ckb->setDataSource(DsProf_Cfg);
        prof.Ckb->setDataField(QString::fromLatin1(p.flag));
        prof.Nro->setDataSource(DsProf_Cfg);
        prof.Nro->setDataField(QString::fromLatin1(p.nro));
        Grade->addWidget(prof.Ckb, iLinha, 0);
        Grade->addWidget(prof.Rotulo, iLinha, 1);
        Grade->addWidget(prof.Nro, iLinha, 2);
        if (p.uf)
            prof.UF = uf((QByteArray("Cmb") + p.uf).constData(), p.uf, iLinha);
        Profissoes << prof;
        ++iLinha;
    }

    // The doctor's council, speciality and coordinator flag beside "Médico".
    CmbideOC = MakeNamed<DBIndexComboBox>(TsRegistro, "CmbideOC");
    CmbideOC->addItems({QStringLiteral("CRM"), QStringLiteral("CRO"), QStringLiteral("RMS")});
    CmbideOC->SetOffset(1);
    CmbideOC->setDataSource(DsProf_Cfg);
    CmbideOC->setDataField(QStringLiteral("ideOC"));
    Grade->addWidget(CmbideOC, 0, 4);
    CdsEspecialidades = fLista(this, "CdsEspecialidades");
    CmbEspecialidade = MakeNamed<DBLookupComboBox>(TsRegistro, "CmbEspecialidade");
    CmbEspecialidade->SetListDataSet(CdsEspecialidades);
    CmbEspecialidade->SetKeyField(QStringLiteral("ID_Especialidade"));
    CmbEspecialidade->SetListField(QStringLiteral("Descricao"));
    CmbEspecialidade->setDataSource(DsProf_Cfg);
    CmbEspecialidade->setDataField(QStringLiteral("ID_Especialidade"));
    // This full list replaces the single row loaded by pMostraProfissional when the box is dropped
    // down. Id 2 is left out here but not there, so a stored 2 can still show its name although it
    // is not offered. Both queries cast the key to SMALLINT and return the same two columns, as
    // they fill the same dataset.
    pListaEscolha(CmbEspecialidade, [this] {
        pRetornaDataSetServer(CdsEspecialidades,
                              QStringLiteral("SELECT CAST(ID_Especialidade AS SMALLINT) AS ID_Especialidade, Descricao"
                                             " FROM Especialidades WHERE ID_Especialidade <> 2 ORDER BY Descricao"));
    });
    Grade->addWidget(CmbEspecialidade, 0, 5);
    DBCkbMed_Coordenador = MakeNamed<DBCheckBox>(TsRegistro, "DBCkbMed_Coordenador");
    DBCkbMed_Coordenador->setText(QStringLiteral(" Coordenador(a)"));
    DBCkbMed_Coordenador->setDataSource(DsProf_Cfg);
    DBCkbMed_Coordenador->setDataField(QStringLiteral("Med_Coordenador"));
    Grade->addWidget(DBCkbMed_Coordenador, 0, 6);
    // The engineer's council beside "Engenheiro de Segurança do Trabalho".
    CmbideOCSeg = MakeNamed<DBIndexComboBox>(TsRegistro, "CmbideOCSeg");
    CmbideOCSeg->addItems({QStringLiteral("CREA"), QStringLiteral("CAU")});
    CmbideOCSeg->SetOffset(1);
    CmbideOCSeg->setDataSource(DsProf_Cfg);
    CmbideOCSeg->setDataField(QStringLiteral("ideOCSeg"));
    Grade->addWidget(CmbideOCSeg, 1, 4);
    // The doctor's specialist registration.
    Grade->addWidget(MakeLabel(TsRegistro, "LbMed_NroRegistro", QStringLiteral("Número RQE")), iLinha, 1);
    DBEdMed_NroRegistro = MakeNamed<DBEdit>(TsRegistro, "DBEdMed_NroRegistro");
    DBEdMed_NroRegistro->setDataSource(DsProf_Cfg);
    DBEdMed_NroRegistro->setDataField(QStringLiteral("Med_NroRegistro"));
    // The nine professions take rows 0 to 8, so iLinha is now 9 and this row follows the last of
    // them.
    Grade->addWidget(DBEdMed_NroRegistro, iLinha, 2);
    CmbUF_NroRegistro = uf("CmbUF_NroRegistro", "UF_NroRegistro", iLinha);

    // The scanned signature printed on documents.
    DBCkbAssinatura = MakeNamed<DBCheckBox>(TsRegistro, "DBCkbAssinatura");
    DBCkbAssinatura->setText(QStringLiteral("Usar Assinatura Escaneada"));
    DBCkbAssinatura->setDataSource(DsProf_Cfg);
    DBCkbAssinatura->setDataField(QStringLiteral("Assinatura"));
    // Only the first two rows have extra controls from column 4 on, which leaves rows 2 to 6 there
    // for this box and the picture.
    Grade->addWidget(DBCkbAssinatura, 2, 4, 1, 3);
    ImgAssinatura = MakeNamed<DBImage>(TsRegistro, "ImgAssinatura");
    ImgAssinatura->setDataSource(DsProf_Cfg);
    ImgAssinatura->setDataField(QStringLiteral("Img_Assinatura"));
    ImgAssinatura->setToolTip(QStringLiteral("Tamanho 276 x 92"));
    ImgAssinatura->setFixedSize(276, 92);
    // Key events go to the focused widget, so without click focus the Delete key would not reach
    // the filter.
    ImgAssinatura->setFocusPolicy(Qt::ClickFocus);
    // Needed for the background colour chosen in pHabAssinatura to be painted.
    ImgAssinatura->setAutoFillBackground(true);
    ImgAssinatura->installEventFilter(new FiltroAssinatura(
        ImgAssinatura, [this] { ImgAssinaturaDblClick(); },
        [this] {
            if (!CdsProf_Cfg->IsEditing())
                CdsProf_Cfg->Edit();
            CdsProf_Cfg->FieldByName(QStringLiteral("Img_Assinatura"))->Clear();
        }));
    Grade->addWidget(ImgAssinatura, 3, 4, 4, 3);

    // --- Formação do Profissional: the occupation and the background of the
    // person responsible for trainings, shown while the box is ticked.
    const clients::PaginaFormacao formacao = clients::fPaginaFormacao(
        PgcProfissional, "TsFormacao", DsPess_Obs, CdsPess_Fisica,
        [this] {
            // Whoever calls this gets the dataset already in edit mode, so it can write to it at
            // once.
            if (!CdsPess_Fisica->IsEditing())
                CdsPess_Fisica->Edit();
            return CdsPess_Fisica;
        },
        this);
    TsFormacao = formacao.Pagina;
    EdCod_CBO = formacao.EdCod_CBO;
    LbNom_Ocup = formacao.LbNom_Ocup;
    LbPesquisarCBO = formacao.LbPesquisarCBO;
    DBMemoformProf = formacao.DBMemoformProf;
    m_cbo = formacao.CBO;
    TsFormacao->layout()->setContentsMargins(6, 4, 6, 4);

    // clicked comes from the user, toggled also from a box set by code. Clearing the professions
    // hangs on clicked, so showing a user whose main box is unticked does not wipe stored flags;
    // the signature and the training page use toggled to follow loaded values as well.
    ConnectGuarded(DBCkbProfissional, &QCheckBox::clicked, this, [this] { pHabProfissional(true); });
    for (const Profissao& p : Profissoes)
        ConnectGuarded(p.Ckb, &QCheckBox::clicked, this, [this] { pHabProfissional(false); });
    ConnectGuarded(CmbideOCSeg, &QComboBox::currentIndexChanged, this, [this] { pRotuloEngenheiro(); });
    ConnectGuarded(DBCkbAssinatura, &QCheckBox::toggled, this, [this] { pHabAssinatura(); });
    ConnectGuarded(DBCkbindTreiCapProf, &QCheckBox::toggled, this, [this](bool bMarcado) { pMostraFormacao(bMarcado); });
}

// LbPaisMarca is made by pCriaNacionalidade, so that method must have run before the training box
// can change or a record is shown.
void TFrmCadUsuarios::pMostraFormacao(bool bMostra)
{
    PgcProfissional->setTabVisible(PgcProfissional->indexOf(TsFormacao), bMostra);
    LbPaisMarca->setVisible(bMostra);
}

void TFrmCadUsuarios::pCriaNacionalidade(QWidget* Pagina, QGridLayout* Grade, int iLinha, int iColuna)
{
    // The label and, while the user is a trainer, the mark of a required field.
    auto* rotulo = new QWidget(Pagina);
    auto* linha = new QHBoxLayout(rotulo);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(MakeLabel(rotulo, "LbCod_Pais", QStringLiteral("Nacionalidade (País)")));
    LbPaisMarca = MakeLabel(rotulo, "LbPaisMarca", QStringLiteral("*"));
    LbPaisMarca->setVisible(false);
    linha->addWidget(LbPaisMarca);
    linha->addStretch();
    Grade->addWidget(rotulo, iLinha, iColuna);
    CdsPaises = fLista(this, "CdsPaises");
    CmbCod_Pais = MakeNamed<DBLookupComboBox>(Pagina, "CmbCod_Pais");
    CmbCod_Pais->SetListDataSet(CdsPaises);
    CmbCod_Pais->SetKeyField(QStringLiteral("Cod_Pais"));
    CmbCod_Pais->SetListField(QStringLiteral("Dsc_Pais"));
    CmbCod_Pais->setDataSource(DsPess_Fisica);
    CmbCod_Pais->setDataField(QStringLiteral("Cod_Pais"));
    // Descricao is renamed because the list field is Dsc_Pais; the query in pMostraProfissional
    // fills the same dataset and has to use the same alias.
    pListaEscolha(CmbCod_Pais, [this] {
        pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises ORDER BY Descricao"));
    });
    Grade->addWidget(CmbCod_Pais, iLinha + 1, iColuna);
}

// Brings the controls in line with the loaded record, so CdsProf_Cfg and CdsPess_Fisica must
// already hold the user's row.
void TFrmCadUsuarios::pMostraProfissional()
{
    // The lists hold only the current values until they are dropped down.
    const Field* especialidade = CdsProf_Cfg->FindField(QStringLiteral("ID_Especialidade"));
    // A missing or null speciality is asked for as -1, which keeps the SQL valid; a stored 5 ends
    // it with ID_Especialidade = 5.
    pRetornaDataSetServer(CdsEspecialidades,
                          QStringLiteral("SELECT CAST(ID_Especialidade AS SMALLINT) AS ID_Especialidade, Descricao"
                                         " FROM Especialidades WHERE ID_Especialidade = %1")
                              .arg(especialidade && !especialidade->IsNull() ? especialidade->AsInteger() : -1));
    const Field* pais = CdsPess_Fisica->FindField(QStringLiteral("Cod_Pais"));
    pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises WHERE Cod_Pais = %1")
                                         .arg(pais && !pais->IsNull() ? pais->AsInteger() : -1));
    // The stored occupation as its code and name.
    m_cbo->pMostra();
    // 0 is ticked. The call is needed besides the toggled signal, which does not come when the box
    // has the same state for two users in a row.
    pMostraFormacao(fInteiroCampo(CdsPess_Fisica, "indTreiCapProf", 1) == 0);
    pRotuloEngenheiro();
    // Passing false keeps a record that is just being shown from having its professions cleared.
    pHabProfissional(false);
}

void TFrmCadUsuarios::pRotuloEngenheiro()
{
    // With CAU chosen the caption reads Número CAU; with nothing chosen only the word Número is
    // left.
    if (Profissao* eng = fProfissao("Eng_Seguranca"))
        eng->Rotulo->setText(QStringLiteral("Número ") + CmbideOCSeg->currentText());
}

// bClique is true only for a click on the main box, the one case where this method writes data;
// otherwise it just enables and disables. A profession counts when both the main box and its own
// box are ticked.
void TFrmCadUsuarios::pHabProfissional(bool bClique)
{
    const bool profissional = DBCkbProfissional->isChecked();
    // Unticking the box clears every profession (the numbers stay stored).
    if (bClique && !profissional && Cadastro()->IsEditing() && CdsProf_Cfg->Active()) {
        if (!CdsProf_Cfg->IsEditing())
            CdsProf_Cfg->Edit();
        // Med_Coordenador has no entry in Profissoes, so the flags are listed by hand. A
        // profession added to the table has to be added here as well.
        for (const char* flag : {"Medico", "Med_Coordenador", "Eng_Seguranca", "Eng_Ambiental", "Tecnologo_Seg",
                                 "Tec_Seguranca", "Fonoaudiologo", "Ergonomista", "Bombeiro", "Enf_Trabalho"})
            CdsProf_Cfg->FieldByName(QString::fromLatin1(flag))->SetAsInteger(1);
    }
    // False while the main box is unticked, even if the profession's own box still shows a tick,
    // and for a flag not in Profissoes.
    const auto marcado = [&](const char* flag) {
        const Profissao* p = fProfissao(flag);
        return profissional && p && p->Ckb->isChecked();
    };
    for (Profissao& p : Profissoes) {
        p.Ckb->setEnabled(profissional);
        pHabDBEdit(p.Nro, marcado(p.flag));
        if (p.UF)
            p.UF->setEnabled(marcado(p.flag));
    }
    const bool medico = marcado("Medico");
    for (QWidget* w : {static_cast<QWidget*>(CmbideOC), static_cast<QWidget*>(CmbEspecialidade),
                       static_cast<QWidget*>(DBCkbMed_Coordenador)})
        w->setEnabled(medico);
    pHabDBEdit(DBEdMed_NroRegistro, medico);
    CmbUF_NroRegistro->setEnabled(medico);
    CmbideOCSeg->setEnabled(marcado("Eng_Seguranca"));
    // The CRQ number serves the safety engineer, the environmental engineer
    // and the safety technologist.
    if (Profissao* crq = fProfissao("Tecnologo_Seg"))
        pHabDBEdit(crq->Nro, marcado("Eng_Seguranca") || marcado("Eng_Ambiental") || marcado("Tecnologo_Seg"));
    DBCkbAssinatura->setEnabled(profissional);
    pHabAssinatura();
    pPaginasVisiveis();
}

// Both tests matter: the box can keep its tick while it is disabled for a user without a regulated
// profession. pHabProfissional therefore sets the box's state before calling this.
void TFrmCadUsuarios::pHabAssinatura()
{
    // The picture is usable (window colour) while the scanned signature is used.
    const bool usar = DBCkbAssinatura->isEnabled() && DBCkbAssinatura->isChecked();
    ImgAssinatura->setEnabled(usar);
    QPalette paleta = ImgAssinatura->palette();
    // Base is the background of entry fields, so a picture in use looks like one and an unused one
    // is grey.
    paleta.setColor(QPalette::Window, usar ? paleta.color(QPalette::Base) : QColor(Qt::lightGray));
    ImgAssinatura->setPalette(paleta);
}

void TFrmCadUsuarios::ImgAssinaturaDblClick()
{
    const QString arquivo = fEscolheArquivo(this, QStringLiteral("Capturar Imagem"), QStringLiteral("Todos (*.bmp)"));
    if (arquivo.isEmpty())
        return;
    // The file is decoded here just to test it; a null image means it could not be read, and the
    // stored picture is then left alone.
    if (QImage(arquivo).isNull()) {
        MsgBox(QStringLiteral("Arquivo com formato inválido!"));
        return;
    }
    ImgAssinatura->LoadFromFile(arquivo);
}

} // namespace vemo
