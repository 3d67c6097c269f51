#include "UCadFuncionarios_CAT.h"

#include "UCAT.h"
#include "UCadFuncionarios.h"
#include "UFuncionarioRegras.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

constexpr qint16 kModulo = 322;

class AbaCAT : public QObject {
public:
    AbaCAT(TFrmCadFuncionarios* Form, QWidget* Aba) : QObject(Aba), m_form(Form)
    {
        auto* v = static_cast<QVBoxLayout*>(Aba->layout());
        Grid = MakeNamed<DBGrid>(Aba, "GridCAT");
        Grid->setDataSource(new DataSource(DM1->CdsCAT, Aba));
        Grid->SetReadOnly(true);
        v->addWidget(Grid, 1);
        auto* b = new QHBoxLayout;
        BtnIn = MakeButton(Aba, "BtnInCAT", QStringLiteral("&Incluir"));
        BtnEd = MakeButton(Aba, "BtnEdCAT", QStringLiteral("&Editar"));
        BtnEx = MakeButton(Aba, "BtnExCAT", QStringLiteral("&Excluir"));
        for (QPushButton* p : {BtnIn, BtnEd, BtnEx})
            b->addWidget(p);
        b->addStretch();
        v->addLayout(b);
        ConnectGuarded(BtnIn, &QPushButton::clicked, this, [this] { pAbre(true); });
        ConnectGuarded(BtnEd, &QPushButton::clicked, this, [this] { pAbre(false); });
        ConnectGuarded(BtnEx, &QPushButton::clicked, this, [this] { pExclui(); });
        connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
            if (BtnEd->isEnabled())
                Guard([this] { pAbre(false); });
        });
        connect(Form->PgcFuncionario, &QTabWidget::currentChanged, this, [this, Aba](int i) {
            if (m_form->PgcFuncionario->widget(i) == Aba)
                Guard([this] { pCarrega(0); });
        });
    }

    DBGrid* Grid;
    QPushButton* BtnIn;
    QPushButton* BtnEd;
    QPushButton* BtnEx;

private:
    // The employee: the link row's, else the person's (a person not saved yet has none).
    int IDFuncionario() const
    {
        const int vinculo = fInteiroDe(m_form->CdsCli_Funcionario, "ID_Funcionario");
        return vinculo > 0 ? vinculo : fInteiroDe(m_form->Cadastro(), "ID_Pessoa");
    }

    // Reads the list again and stands on the notice iID_CAT (0: the first).
    void pCarrega(int iID_CAT)
    {
        ClientDataSet* cat = DM1->CdsCAT;
        cat->Close();
        pCamposModulo(cat);
        if (cat->params().isEmpty())
            cat->FetchParams();
        const bool pessoa = IDFuncionario() > 0;
        cat->params()[0].value = pessoa ? TFrmCadFuncionarioBase::IDCliente() : -1;
        cat->params()[1].value = pessoa ? IDFuncionario() : -1;
        cat->Open();
        Grid->SetColumns({QStringLiteral("ID_CAT"), QStringLiteral("tpCatCalc"), QStringLiteral("Dta_Emissao"),
                          QStringLiteral("dtAcid"), QStringLiteral("Dsc_SitGeradora"), QStringLiteral("nrCat")},
                         {QStringLiteral("ID"), QStringLiteral("Tipo de CAT"), QStringLiteral("Data Emissão"),
                          QStringLiteral("Data Acidente"), QStringLiteral("Situação Geradora"),
                          QStringLiteral("Número Recibo/CAT")});
        if (iID_CAT > 0)
            cat->Locate(QStringLiteral("ID_CAT"), iID_CAT);
        pHabilita();
    }

    void pHabilita()
    {
        const bool linhas = DM1->CdsCAT->Active() && !DM1->CdsCAT->IsEmpty();
        BtnEd->setEnabled(linhas);
        BtnEx->setEnabled(linhas);
    }

    void pAbre(bool bIncluir)
    {
        m_form->pSalvaAntes();
        fPermissao(4, kModulo, 0, nivModulo, bIncluir ? opIncluir : opAlterar, true, true);
        ClientDataSet* v = m_form->CdsCli_Funcionario;
        if (!DM1->CdsCAT->Active())
            pCarrega(0);
        if (bIncluir) {
            const QString faltas = employees::fPendenciasAdmissao(
                fInteiroDe(v, "ID_Ocupacao") > 0, fInteiroDe(v, "Vinculo"),
                v->Active() && !v->IsEmpty() ? v->FieldByName(QStringLiteral("Matricula"))->AsString() : QString(),
                QStringLiteral("- Ocupação com Ambiente de Trabalho e Cargo"));
            if (!faltas.isEmpty())
                MsgBoxAbort(faltas);
            DM1->CdsCAT->Append();
        } else if (DM1->CdsCAT->IsEmpty()) {
            return;
        }
        ContextoCAT c;
        c.cliente = TFrmCadFuncionarioBase::IDCliente();
        c.funcionario = IDFuncionario();
        c.local = fInteiroDe(v, "ID_Local");
        c.admissao = fInteiroDe(v, "ID_Admissao");
        c.ocupacao = fInteiroDe(v, "ID_Ocupacao");
        c.nomeCliente = TFrmCadFuncionarioBase::NomeCliente();
        if (const Field* nome = m_form->Cadastro()->Active() ? m_form->Cadastro()->FindField(QStringLiteral("Nome"))
                                                             : nullptr)
            c.nomeFuncionario = nome->AsString();
        int id = 0;
        {
            TFrmCAT f(m_form);
            f.Contexto = c;
            ShowModal(&f);
            id = fInteiroCampo(DM1->CdsCAT, "ID_CAT");
        }
        pCarrega(id);
    }

    void pExclui()
    {
        fPermissao(4, kModulo, 0, nivModulo, opExcluir, true, true);
        ClientDataSet* cat = DM1->CdsCAT;
        if (!cat->Active() || cat->IsEmpty())
            return;
        pExcluiSelecionados(cat, Grid, true);
        pHabilita();
    }

    TFrmCadFuncionarios* m_form;
};

} // namespace

void pAbaCAT(TFrmCadFuncionarios* Form, QWidget* Aba)
{
    new AbaCAT(Form, Aba);
}

} // namespace vemo
