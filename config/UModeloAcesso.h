#pragma once
// The rules of the access rights editor, without widgets: the rows of one
// user's or profile's rights (menu groups, modules, resources), which box of
// each row is checked and which may be changed, and what a change writes.
// TFrmControle_Acesso draws it.
//
// Flags are 0 for granted and 1 for refused. A module or resource row has
// four boxes (view, edit, insert, delete) and the "Completo"/"Nenhum"
// buttons, or one enable box when it is only an action: the box writes its
// CA and the four flags together (what uses the action checks them).
//
// - A refused menu group disables every box and button of its panel.
// - Granting edit, insert or delete also grants view; the view box cannot be
//   changed while one of them is granted.
// - A four-box resource's access (CA) follows its view box: ticking its
//   boxes grants it (the forms ask for it).
// - "Completo" on a module grants its four boxes and every box of its
//   resources; "Nenhum" refuses them all.
// - The resources of a module can be changed while the module is open: at
//   load, when the module grants view or has an enable box; after a change
//   of the module's row, when it grants view or, with an enable box, access.
// - Nothing can be changed when the editor is not editable.

#include "platform/data/DataPacket.h"

#include <QList>
#include <QString>

namespace vemo::config {

enum class CaixaAcesso { Consultar, Alterar, Incluir, Excluir, Habilitar };

struct LinhaAcesso {
    int menu = 0;
    int modulo = 0;  // 0: the menu group's row
    int recurso = 0; // 0: a menu group's or module's row
    QString descricao;
    bool habilita = false; // one enable box instead of the four
    int CA = 1;
    int Consultar = 1;
    int Alterar = 1;
    int Incluir = 1;
    int Excluir = 1;
    int recursos = 0;    // a module's row: the number of its resources
    bool aberto = false; // a module's row: its resources may be changed

    bool ehMenu() const { return modulo == 0; }
    bool ehModulo() const { return modulo != 0 && recurso == 0; }
    bool ehRecurso() const { return recurso != 0; }
    // The row's key in the controls' names: menu and module, and for a
    // resource the resource and "R" (menu 2, module 301, resource 12:
    // "230112R").
    QString chave() const;
    bool operator==(const LinhaAcesso& o) const
    {
        return CA == o.CA && Consultar == o.Consultar && Alterar == o.Alterar && Incluir == o.Incluir
               && Excluir == o.Excluir;
    }
};

struct EstadoCaixa {
    bool marcado = false;
    bool habilitado = false;
};

class TModeloAcesso {
public:
    // The rows of TDMUsuarios.fDireitos_Acesso, in their order.
    void Carrega(const DataPacket& dados);
    void SetEditavel(bool bEditavel) { m_editavel = bEditavel; }
    bool Editavel() const { return m_editavel; }

    const QList<LinhaAcesso>& Linhas() const { return m_linhas; }
    // The index of a row; -1 when there is none.
    int Indice(int iMenu, int iModulo, int iRecurso = 0) const;
    QList<int> Menus() const;

    EstadoCaixa Menu(int iMenu) const;
    // A box of a module or resource row (the four boxes, or Habilitar for an
    // enable-box row; a box the row does not have reads unchecked and
    // disabled).
    EstadoCaixa Estado(int iLinha, CaixaAcesso caixa) const;
    // "Completo" and "Nenhum" of a four-box row.
    bool BotoesHabilitados(int iLinha) const;

    // The user's changes; each does nothing (false) when its control is
    // disabled.
    bool MarcaMenu(int iMenu, bool bMarcado);
    bool Marca(int iLinha, CaixaAcesso caixa, bool bMarcado);
    bool Completo(int iLinha);
    bool Nenhum(int iLinha);

    // Changes not written yet, by level (1 menu groups, 2 modules, 3
    // resources; 0 any).
    bool Alterado(int iNivel = 0) const;
    // The changed rows in TDMUsuarios.fGrava_Direitos's form.
    QString Alteracoes() const;
    // The changes were written: they are the rows as loaded now.
    void Gravado();

private:
    int modulo(int iLinha) const; // the module row of a resource row
    bool menuConcedido(int iMenu) const;
    void preenche(int iLinha, int iValor);
    static void acessoDosQuatro(LinhaAcesso& l);
    void reabre(int iLinha);

    QList<LinhaAcesso> m_linhas;
    QList<LinhaAcesso> m_originais;
    QList<int> m_modulos; // per row: the index of its module row (-1 for menus)
    bool m_editavel = false;
};

} // namespace vemo::config
